// Text printed into images on the 3D devices: images sized to the text, fitted sizes, one image
// per character, and bitmap fonts loaded from pictures. Skipped when there is no display.
#include "render/CText2D.h"
#include "render/RigImages.h"
#include "TextPixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace tavn {
namespace {

using test::DisplayGuard;
using test::EnvironmentRig;

// The system font file, copied into the rig folder under another name for each Open.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kClearColour = 0x4B4BFF;
// Number of begin/end frame pairs run while the image is on the layer, before the capture.
constexpr int kFramesPerDraw = 3;

struct Driver {
    int32_t code;
    const char* name;
    bool keysTransparency;  // draws the image's transparent pixels as nothing
};

class TextImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
        // Every test starts on driver 9; tests that need another one call Open again.
        Open(9);
    }

    void TearDown() override { Close(); }

    void Close() {
        // The text goes first, then the environment is torn down, then the rig is freed; context
        // points into the rig.
        text.reset();
        if (rig) rig->environment.TeardownEnvironment();
        rig.reset();
    }

    void Open(int32_t code) {
        Close();
        rig = std::make_unique<EnvironmentRig>();
        ASSERT_TRUE(rig->OpenDevice(code));
        rig->environment.Pacer().SetCap(0);
        // Rebuilt on each Open, because each Open makes a new rig.
        context = RigImages(*rig, &loader, &archive);
        std::filesystem::copy_file(kSystemFont, rig->folder.File("Frontier.ttf"));
        text = std::make_unique<CText2D>(context, fonts, false);
        // The copied file's name, then "::", then the face name, at size 40.
        text->SetTrueTypeFont("Frontier.ttf::DejaVu Sans", 40);
        text->textColour = kOpaqueRed;
    }

    // The image's pixels, read through a lock.
    test::PixelBlock Pixels(CImage2D& image) {
        test::PixelBlock block(image.Width(), image.Height());
        const uint8_t* pixels = image.LockPixels();
        EXPECT_NE(pixels, nullptr);
        // If the lock failed, the loop copies nothing and the block keeps its initial contents.
        for (int y = 0; pixels != nullptr && y < image.Height(); ++y) {
            // Copies Width × 4 bytes of each row, so any pitch padding is left out. The ptrdiff_t
            // cast keeps y × Pitch from overflowing int.
            std::memcpy(&block.At(0, y), pixels + static_cast<ptrdiff_t>(y) * image.Pitch(), static_cast<size_t>(image.Width()) * 4);
        }
        image.UnlockPixels();
        return block;
    }

    FrameImage DrawFrame(CImage2D& image) {
        rig->environment.Tables().Layer(0).Add(&image);
        for (int frame = 0; frame < kFramesPerDraw; ++frame) {
            rig->environment.BeginFrame();
            rig->environment.EndFrame();
        }
        // Removed after the frames have run; the capture then reads the last presented frame,
        // which includes the image.
        rig->environment.Tables().RemoveFromAllLayers(&image);
        return rig->environment.Device().CaptureFrame();
    }

    std::unique_ptr<DisplayGuard> guard;
    std::unique_ptr<EnvironmentRig> rig;
    CImageLoader loader;
    ArchiveSelection archive;
    FontLibrary fonts;
    ImageContext context;
    std::unique_ptr<CText2D> text;
};

TEST_F(TextImageTest, PrintedImageIsOnePixelLargerThanTheTextAndShowsIt) {
    // Basic software does not key transparency, so the corner check below is skipped for it.
    for (const Driver& driver : {Driver{7, "OpenGL", true}, Driver{9, "Burning's", true}, Driver{8, "basic software", false}}) {
        SCOPED_TRACE(driver.name);
        Open(driver.code);
        CImage2D image(context);
        const auto drawn = text->PrintToImage(image, "Score %d", 1250);
        ASSERT_TRUE(drawn.has_value());
        // The printed image is one pixel wider and taller than the measured text.
        EXPECT_EQ(image.Width(), text->MeasuredWidth() + 1);
        EXPECT_EQ(image.Height(), text->MeasuredHeight() + 1);
        // The returned rectangle is the measured size at the origin.
        EXPECT_EQ(*drawn, (PixelRect{0, 0, text->MeasuredWidth(), text->MeasuredHeight()}));
        EXPECT_TRUE(image.hasAlpha);
        image.x = 400;
        image.y = 300;
        const FrameImage frame = DrawFrame(image);
        const PixelRect placed = image.DrawnRectangle();
        int red = 0;
        for (int y = placed.top; y < placed.bottom; ++y) {
            // Counts exactly red pixels inside the drawn rectangle; more than 200 shows the text.
            for (int x = placed.left; x < placed.right; ++x) red += frame.At(x, y) == 0xFF0000 ? 1 : 0;
        }
        EXPECT_GT(red, 200);
        if (driver.keysTransparency) {
            EXPECT_EQ(frame.At(placed.left, placed.top), kClearColour);
        }
    }
}

TEST_F(TextImageTest, LockedPixelsHoldOpaqueTextOnTransparency) {
    CImage2D image(context);
    ASSERT_TRUE(text->PrintToImage(image, "Wyndale").has_value());
    const test::PixelBlock pixels = Pixels(image);
    EXPECT_GT(pixels.Count([](uint32_t pixel) { return pixel == kOpaqueRed; }), 200);
    // The first and last pixels are fully transparent (alpha 0).
    EXPECT_EQ(pixels.At(0, 0) >> 24, 0u);
    EXPECT_EQ(pixels.At(image.Width() - 1, image.Height() - 1) >> 24, 0u);
}

TEST_F(TextImageTest, EmptyTextPrintsNothing) {
    CImage2D image(context);
    const std::string before = image.Name();
    EXPECT_FALSE(text->PrintToImage(image, "%s", "").has_value());
    // The image name is unchanged, so nothing was loaded into the image.
    EXPECT_EQ(image.Name(), before);
}

TEST_F(TextImageTest, FittedSizeIsTheLargestEvenSizeWithinTheLimits) {
    struct Case {
        int maxWidth;
        int maxHeight;
    };
    for (const Case& limit : {Case{200, CText2D::kUnbounded}, Case{CText2D::kUnbounded, 30}, Case{300, 40}}) {
        SCOPED_TRACE(testing::Message() << limit.maxWidth << " x " << limit.maxHeight);
        CImage2D image(context);
        text->size = 40;
        text->PrintToImageFit(image, limit.maxWidth, limit.maxHeight, "Fit me %s", "in");
        EXPECT_EQ(text->size, 40) << "the size is restored";
        // Subtracts the extra pixel that printed images carry beyond the measurement.
        const int madeWidth = image.Width() - 1;
        const int madeHeight = image.Height() - 1;
        // The image is made from the measurement at the first even size that reaches a limit; the
        // text is drawn a step below when that measurement went past it.
        auto reaches = [&](const TextSize& size) {
            return (limit.maxWidth != CText2D::kUnbounded && size.width >= limit.maxWidth) ||
                   (limit.maxHeight != CText2D::kUnbounded && size.height >= limit.maxHeight);
        };
        TextSize last;
        // Measures even sizes 2, 4, 6, … until one reaches a limit or kMaxFitSize is hit. For a
        // 200 width limit, "last" is the first even size at least 200 wide.
        for (text->size = 2; !reaches(last = text->Measure("Fit me in")) && text->size < CText2D::kMaxFitSize; text->size += 2) {
        }
        EXPECT_EQ(madeWidth, last.width);
        EXPECT_EQ(madeHeight, last.height);
        const PixelRect ink = Pixels(image).BoxOf(test::Inked);
        // The ink must stay within a set limit; an unbounded side is compared with itself and
        // always passes.
        EXPECT_LE(ink.right, limit.maxWidth == CText2D::kUnbounded ? ink.right : limit.maxWidth);
        EXPECT_LE(ink.bottom, limit.maxHeight == CText2D::kUnbounded ? ink.bottom : limit.maxHeight);
        text->size = 40;
    }
    CImage2D unlimited(context);
    text->PrintToImageFit(unlimited, CText2D::kUnbounded, CText2D::kUnbounded, "Fit me in");
    // With both sides unbounded, the image is made at the current size, 40, rather than a fitted
    // one.
    EXPECT_EQ(unlimited.Width() - 1, text->Measure("Fit me in").width);
}

TEST_F(TextImageTest, EachCharacterGetsItsOwnImage) {
    std::vector<std::unique_ptr<CImage2D>> owned;
    std::vector<CImage2D*> images;
    for (int index = 0; index < 4; ++index) {
        owned.push_back(std::make_unique<CImage2D>(context));
        images.push_back(owned.back().get());
    }
    text->shadowOn = true;
    text->shadowX = text->shadowY = 3;
    // "W AYE" is split over four images. sizes[0] is the total, and sizes[i+1] belongs to
    // images[i], so the space is sizes[2] and Y is sizes[4] and images[3].
    const std::vector<TextSize> sizes = text->PrintCharsToImages(images, CText2D::kUnbounded, 60, "W %s", "AYE");
    ASSERT_EQ(sizes.size(), 5u) << "the total, then one per image";
    CImage2D whole(context);
    text->PrintToImageFit(whole, CText2D::kUnbounded, 60, "W AYE");
    // A space is two thirds of the whole text's average character width, with integer steps: a
    // measured width of 150 gives 150/5 = 30, then 30 × 2 = 60, then 60/3 = 20.
    EXPECT_EQ(sizes[2].width, text->MeasuredWidth() / 5 * 2 / 3) << "a space";
    text->PrintToImageFit(whole, CText2D::kUnbounded, 60, "Y");
    // Y's size leaves out the 3-pixel shadow that its image width includes, along with the usual
    // extra pixel.
    EXPECT_EQ(sizes[4].width, text->MeasuredWidth() - 3);
    EXPECT_EQ(images[3]->Width(), text->MeasuredWidth() + 1);
    // The total width sums W, A and Y; the space is not counted.
    EXPECT_EQ(sizes[0].width, sizes[1].width + sizes[3].width + sizes[4].width);
    EXPECT_EQ(sizes[0].height, std::max({sizes[1].height, sizes[3].height, sizes[4].height}) - 3);
    EXPECT_EQ(text->CharacterSizes().size(), 5u);
}

TEST_F(TextImageTest, BitmapFontsLoadFromPicturesAndPrint) {
    // Four 8-row cells: "0" 6 columns of ink, "1" 3 columns, "2" 8 columns, "3" 4, on magenta.
    irr::video::IVideoDriver& driver = *rig->environment.Device().Driver();
    // A 16×32 picture: four 16×8 cells stacked top to bottom.
    irr::video::IImage* picture = driver.createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(16, 32));
    const int inked[] = {6, 3, 8, 4};
    for (irr::u32 y = 0; y < 32; ++y) {
        for (irr::u32 x = 0; x < 16; ++x) {
            // Columns left of the cell's inked count are green; the rest are magenta.
            picture->setPixel(x, y, irr::video::SColor(static_cast<int>(x) < inked[y / 8] ? 0xFF00FF00 : 0xFFFF00FF));
        }
    }
    ASSERT_TRUE(driver.writeImageToFile(picture, rig->folder.File("digits.png").c_str()));
    picture->drop();

    EXPECT_FALSE(text->LoadBitmapFont("absent.png", "", "0123"));
    // A failed load leaves no font kind set.
    EXPECT_EQ(text->FontKind(), CText2D::Kind::None);
    ASSERT_TRUE(text->LoadBitmapFont("digits.png", "", "0123"));
    EXPECT_EQ(text->FontKind(), CText2D::Kind::Bitmap);
    // The line height equals the 8-row cell.
    EXPECT_EQ(text->LineHeight(), 8);
    ASSERT_EQ(text->Glyphs().Glyphs().size(), 4u);
    EXPECT_EQ(text->Glyphs().Glyphs()[2].rectangle, (PixelRect{0, 16, 7, 24}));

    CImage2D image(context);
    ASSERT_TRUE(text->PrintToImage(image, "%d", 210).has_value());
    // For "210": glyph widths 7, 2 and 5 (each one less than its inked columns), then 1 and 1
    // more.
    EXPECT_EQ(image.Width(), 7 + 2 + 5 + 1 + 1);
    const test::PixelBlock pixels = Pixels(image);
    // The green box spans 7 + 2 + 5 = 14 columns and the full 8 rows.
    EXPECT_EQ(pixels.BoxOf([](uint32_t pixel) { return pixel == 0xFF00FF00; }), (PixelRect{0, 0, 14, 8}));
    EXPECT_EQ(pixels.At(14, 5) >> 24, 0u) << "past the last glyph is transparent";
}

}  // namespace
}  // namespace tavn
