// wyndale-enginedemo over a small archive of our own: its screenshot shows the picture, the turned
// and faded picture, the pack member, the text and the model where they belong, and on the 2D
// devices the pictures and the text. Skipped without a display.
#include "archive/MediaArchives.h"
#include "core/EnvironmentRig.h"
#include "support/ProgramRun.h"
#include "support/TestPictures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavn {
namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The 0xRRGGBB pixel of a PNG picture.
class PngPicture {
public:
    explicit PngPicture(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~PngPicture() { cairo_surface_destroy(surface_); }
    PngPicture(const PngPicture&) = delete;
    PngPicture& operator=(const PngPicture&) = delete;
    bool Loaded() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(surface_); }
    uint32_t At(int x, int y) const {
        const uint8_t* row = cairo_image_surface_get_data(surface_) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }

private:
    cairo_surface_t* surface_;
};

// Programs started while it lives skip the leak check at exit: the OpenGL library's just-in-time
// compiled drawing code keeps a few blocks of each state it compiled.
class OpenGlLeaksIgnored {
public:
    OpenGlLeaksIgnored() {
        if (const char* options = std::getenv("ASAN_OPTIONS")) previous_ = options;
        setenv("ASAN_OPTIONS", (previous_.value_or("") + ":detect_leaks=0").c_str(), 1);
    }
    ~OpenGlLeaksIgnored() {
        if (previous_) setenv("ASAN_OPTIONS", previous_->c_str(), 1);
        else unsetenv("ASAN_OPTIONS");
    }
    OpenGlLeaksIgnored(const OpenGlLeaksIgnored&) = delete;
    OpenGlLeaksIgnored& operator=(const OpenGlLeaksIgnored&) = delete;

private:
    std::optional<std::string> previous_;
};

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The demo over a small archive of our own in a fresh folder, on the display held for the test.
class EngineDemoScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<test::DisplayGuard>();
        const test::NamedBytes members = {
            {"Card-1.tga", test::Targa(120, 80, [](int, int) { return 0xFF00C000u; })},
            {"TexPack.tga", test::Targa(128, 64, [](int x, int) { return x < 64 ? 0xFF0000FFu : 0xFFFFFFFFu; })},
            {"TexPack.tid", test::Bytes("Token_1.tga TexPack.tga,0,0,64,64,0,0,0.5,1,0\r\n")},
            {"Demo.ttf", test::ReadBytes(kSystemFont)},
            {"camp.obj", test::Bytes("v -10 -10 0\nv 10 -10 0\nv 10 10 0\nv -10 10 0\nf 1 2 3\nf 1 3 4\nf 1 3 2\nf 1 4 3\n")},
            {"fire.tga", test::Targa(16, 16, [](int, int) { return 0xFFFF8000u; })},
            {"star.tga", test::Targa(32, 32, [](int, int) { return 0xFFFFFF00u; })}};
        ASSERT_TRUE(test::MakeRar(folder.File("media.fsp"), members, "demo-pass", true));
        test::WriteText(folder.File("password.txt"), "demo-pass\n");
    }

    // Runs the demo on the driver for a few frames, its screenshot written to shot.png.
    test::ProgramRun RunDemo(int driver) {
        const OpenGlLeaksIgnored leaksIgnored;
        return test::RunProgram(
            "wyndale-enginedemo", "--archive media.fsp --password-file password.txt --driver " + std::to_string(driver) +
                                      " --frames 4 --screenshot shot.png --picture Card-1.tga --pack-member 'TexPack.tid>>Token_1.tga' "
                                      "--font 'Demo.ttf::DejaVu Sans' --model camp.obj --fire-picture fire.tga --star-picture star.tga");
    }

    std::unique_ptr<test::DisplayGuard> guard;
    test::TestFolder folder;
};

// Pixels of the gradient text's yellow-to-red colours where the text stands.
int GradientTextPixels(const PngPicture& shot) {
    int yellowToRed = 0;
    for (int y = 50; y < 110; ++y) {
        for (int x = 150; x < 650; ++x) {
            const uint32_t pixel = shot.At(x, y);
            yellowToRed += Channel(pixel, 16) > 0xE0 && Channel(pixel, 0) < 0x30 ? 1 : 0;
        }
    }
    return yellowToRed;
}

TEST_F(EngineDemoScreenshotTest, ScreenshotShowsEveryItem) {
    const test::ProgramRun run = RunDemo(7);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("does not load"), std::string::npos) << run.err;
    const PngPicture shot(folder.File("shot.png"));
    ASSERT_TRUE(shot.Loaded());
    ASSERT_EQ(shot.Width(), 800);
    EXPECT_EQ(shot.At(110, 540), 0x00C000u) << "the picture";
    EXPECT_EQ(shot.At(690, 540), 0x0000FFu) << "the pack member";
    const uint32_t faded = shot.At(260, 540);  // half the picture over the blue background
    EXPECT_NEAR(Channel(faded, 8), (0xC0 + 0x4B) / 2, 8);
    EXPECT_NEAR(Channel(faded, 0), 0xFF / 2, 8);
    EXPECT_EQ(shot.At(260 + 24, 540 - 16), 0x4B4BFFu) << "the turned picture's corner moved away";
    EXPECT_NE(shot.At(400, 330), 0x4B4BFFu) << "the model fills the middle";
    EXPECT_GT(GradientTextPixels(shot), 500) << "the gradient text";
}

TEST_F(EngineDemoScreenshotTest, TwoDimensionalDevicesShowThePicturesAndTheText) {
    for (const int driver : {1, 2}) {
        SCOPED_TRACE(driver);
        const test::ProgramRun run = RunDemo(driver);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("does not load"), std::string::npos) << run.err;
        const PngPicture shot(folder.File("shot.png"));
        ASSERT_TRUE(shot.Loaded());
        ASSERT_EQ(shot.Width(), 800);
        EXPECT_EQ(shot.At(110, 540), 0x00C000u) << "the picture";
        EXPECT_NEAR(Channel(shot.At(260, 540), 8), (0xC0 + 0x4B) / 2, 8) << "the turned and faded picture";
        EXPECT_EQ(shot.At(260 + 24, 540 - 16), 0x4B4BFFu) << "the turned picture's corner moved away";
        EXPECT_EQ(shot.At(690, 540), 0x4B4BFFu) << "a pack member holds no pixels";
        EXPECT_EQ(shot.At(400, 330), 0x4B4BFFu) << "no model";
        EXPECT_GT(GradientTextPixels(shot), 500) << "the gradient text";
    }
}

TEST(EngineDemoTest, BadUsageIsRefused) {
    test::TestFolder folder;
    for (const char* arguments : {"--frames", "--frames ten", "--colour red"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(test::RunProgram("wyndale-enginedemo", arguments).exitCode, 2);
    }
}

}  // namespace
}  // namespace tavn
