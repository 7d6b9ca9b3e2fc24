// Pictures of the sizes the game's media have, drawn upright, scaled, turned, faded, cropped and
// mirrored on every driver that opens here: each covers the screen rectangle OpenGL covers and
// shows the colours OpenGL shows there, whatever size of texture or surface the driver keeps the
// picture in. Skipped without a display.
#include "ImageDeviceTest.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace tavn {
namespace {

constexpr uint32_t kClearColour = 0x4B4BFF;
constexpr int kBackgroundTolerance = 24;  // a pixel this close to the clear colour is background
constexpr int kEdgeTolerance = 2;         // pixels a covered side may lie from OpenGL's
constexpr int kBlock = 8;                 // side of the blocks whose mean colours are compared
constexpr int kBlockStep = 16;            // pixels between compared blocks
constexpr int kUniformTolerance = 4;      // a block whose pixels all lie this close is uniform
constexpr int kColourTolerance = 20;      // 5-bit colour and a dithered fade stay this close
constexpr int kFewestBlocks = 6;          // blocks that must be compared for each draw

struct Driver {
    int32_t code;
    const char* name;
};
constexpr Driver kOpenGL{7, "OpenGL"};
constexpr std::array<Driver, 4> kOtherDrivers{
    {{9, "Software#1"}, {8, "Software#2"}, {2, "DXDD2"}, {3, "DXDD7"}}};

// Sizes the game's pictures have: a card, the rules sheet (a Targa with its own alpha), the
// full-screen loading picture, a wide mountain strip and the sky, larger than the screen.
struct Picture {
    const char* name;
    int width;
    int height;
};
constexpr std::array<Picture, 5> kPictures{{{"card.png", 256, 360},
                                            {"rules.tga", 780, 570},
                                            {"loading.png", 800, 600},
                                            {"mountain.png", 1024, 256},
                                            {"sky.png", 2048, 1024}}};

// How one picture is drawn.
struct DrawCase {
    const char* name;
    float x;
    float y;
    float scale;
    float angle;
    float alpha;
    int crop;             // cut from every side
    bool flipHorizontal;
};
constexpr std::array<DrawCase, 5> kDraws{{{"its own size, centred", 400, 300, 1, 0, 0, 0, false},
                                          {"scaled 0.4 near the bottom-left corner", 110, 540, 0.4f, 0, 0, 0, false},
                                          {"scaled 0.4, turned 30 degrees and faded", 260, 540, 0.4f, 30, 0.5f, 0, false},
                                          {"scaled 0.5 and cropped by 40 on each side", 400, 300, 0.5f, 0, 0, 40, false},
                                          {"scaled 0.3, mirrored and turned -100 degrees", 500, 200, 0.3f, -100, 0, 0, true}}};

// Four quarters of different colours, so a wrong size, place, turn or mirror shows.
uint32_t Quarters(int x, int y, int width, int height) {
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) return right ? 0xFF20C020 : 0xFFE02020;
    return right ? 0xFFF0F0F0 : 0xFFE0E020;
}

// The smallest screen rectangle that holds every pixel not of the clear colour.
PixelRect Covered(const FrameImage& frame) {
    PixelRect covered{frame.width, frame.height, 0, 0};
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (test::ColourNear(frame.At(x, y), kClearColour, kBackgroundTolerance)) continue;
            covered = {std::min(covered.left, x), std::min(covered.top, y), std::max(covered.right, x + 1), std::max(covered.bottom, y + 1)};
        }
    }
    return covered;
}

// The block's mean 0xRRGGBB colour, and whether all its pixels lie close to one another.
struct Block {
    uint32_t mean = 0;
    bool uniform = false;
};

Block BlockAt(const FrameImage& frame, int left, int top) {
    std::array<int, 3> sums{};
    bool uniform = true;
    const uint32_t first = frame.At(left, top);
    for (int y = top; y < top + kBlock; ++y) {
        for (int x = left; x < left + kBlock; ++x) {
            const uint32_t pixel = frame.At(x, y);
            uniform = uniform && test::ColourNear(pixel, first, kUniformTolerance);
            for (int channel = 0; channel < 3; ++channel) sums[static_cast<size_t>(channel)] += static_cast<int>((pixel >> (8 * channel)) & 0xFF);
        }
    }
    uint32_t mean = 0;
    for (int channel = 0; channel < 3; ++channel) {
        mean |= static_cast<uint32_t>(sums[static_cast<size_t>(channel)] / (kBlock * kBlock)) << (8 * channel);
    }
    return {mean, uniform};
}

class ImageDrawingTest : public test::ImageDeviceTest {
protected:
    // Draws every picture in every way on the driver; the frames in the order of the tables.
    std::vector<FrameImage> DrawAll(const Driver& driver) {
        std::vector<FrameImage> frames;
        Open(driver.code);
        if (HasFatalFailure()) return frames;
        for (const Picture& picture : kPictures) {
            const std::string path = WritePicture(picture.name, picture.width, picture.height, [&](int x, int y) {
                return Quarters(x, y, picture.width, picture.height);
            });
            for (const DrawCase& draw : kDraws) {
                CImage2D image(context, path);
                EXPECT_EQ(image.Width(), picture.width) << driver.name << " " << picture.name;
                image.x = draw.x;
                image.y = draw.y;
                image.scaleX = image.scaleY = draw.scale;
                image.angle = draw.angle;
                image.alpha = draw.alpha;
                image.cropLeft = image.cropTop = image.cropRight = image.cropBottom = draw.crop;
                image.flipHorizontal = draw.flipHorizontal;
                frames.push_back(DrawFrame(image));
            }
        }
        return frames;
    }
};

TEST_F(ImageDrawingTest, EveryDriverDrawsThePictureWhereAndAsOpenGLDoes) {
    const std::vector<FrameImage> expected = DrawAll(kOpenGL);
    ASSERT_EQ(expected.size(), kPictures.size() * kDraws.size());
    for (const Driver& driver : kOtherDrivers) {
        const std::vector<FrameImage> frames = DrawAll(driver);
        ASSERT_EQ(frames.size(), expected.size()) << driver.name;
        for (size_t index = 0; index < frames.size(); ++index) {
            SCOPED_TRACE(std::string(driver.name) + ", " + kPictures[index / kDraws.size()].name + ", " + kDraws[index % kDraws.size()].name);
            const PixelRect wanted = Covered(expected[index]);
            const PixelRect covered = Covered(frames[index]);
            ASSERT_GT(wanted.Width(), 0);
            EXPECT_NEAR(covered.left, wanted.left, kEdgeTolerance);
            EXPECT_NEAR(covered.top, wanted.top, kEdgeTolerance);
            EXPECT_NEAR(covered.right, wanted.right, kEdgeTolerance);
            EXPECT_NEAR(covered.bottom, wanted.bottom, kEdgeTolerance);
            int compared = 0;
            std::vector<std::string> differing;
            for (int top = wanted.top; top + kBlock <= wanted.bottom; top += kBlockStep) {
                for (int left = wanted.left; left + kBlock <= wanted.right; left += kBlockStep) {
                    const Block want = BlockAt(expected[index], left, top);
                    if (!want.uniform || test::ColourNear(want.mean, kClearColour, kBackgroundTolerance)) continue;
                    ++compared;
                    const Block got = BlockAt(frames[index], left, top);
                    if (test::ColourNear(got.mean, want.mean, kColourTolerance)) continue;
                    char note[64];
                    std::snprintf(note, sizeof note, "(%d,%d) %06x for %06x", left, top, got.mean, want.mean);
                    differing.push_back(note);
                }
            }
            EXPECT_GE(compared, kFewestBlocks);
            EXPECT_TRUE(differing.empty()) << differing.size() << " of " << compared << " blocks differ, the first "
                                           << differing.front();
        }
    }
}

TEST_F(ImageDrawingTest, PictureTheSceneShowsSmallIsTurnedAtItsFullSizeOnBurningsRenderer) {
    Open(9);
    const std::string path = WritePicture("shared.png", 256, 256, [](int x, int y) { return Quarters(x, y, 256, 256); });
    // The scene shows the picture, mip-mapped as scene textures are, far from the camera.
    irr::video::ITexture* texture = rig->environment.Device().Driver()->getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->hasMipMaps());
    irr::scene::IBillboardSceneNode* far = rig->environment.Device().SceneManager()->addBillboardSceneNode(
        nullptr, irr::core::dimension2df(1, 1), irr::core::vector3df(20, 0, 60));
    far->setMaterialTexture(0, texture);
    far->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    CImage2D image(context, path);
    ASSERT_EQ(image.Texture(), texture);
    image.x = 200;
    image.y = 300;
    image.angle = 90;
    const FrameImage frame = DrawFrame(image);
    far->remove();
    // Turned a quarter clockwise about its centre: the top-left quarter (red) lies top right.
    const struct {
        int x;
        int y;
        uint32_t colour;
    } points[] = {{264, 236, 0xE02020}, {136, 236, 0xE0E020}, {136, 364, 0xF0F0F0}, {264, 364, 0x20C020}, {200, 160, kClearColour}};
    for (const auto& point : points) {
        EXPECT_TRUE(test::ColourNear(frame.At(point.x, point.y), point.colour, kColourTolerance))
            << point.x << "," << point.y << " " << std::hex << frame.At(point.x, point.y);
    }
}

}  // namespace
}  // namespace tavn
