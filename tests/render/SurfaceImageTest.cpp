// Images on the 2D devices, read back from the presented frame: placement, magenta keying on both
// the keyed copy and the drawing on the processor, fading, turning about the alignment point,
// clipping, blank images, pictures from archives and failed loads. Skipped when there is no
// display.
#include "archive/MediaArchives.h"
#include "render/CImage2D.h"
#include "ImageDeviceTest.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace tavn {
namespace {

// The colour of frame pixels no image covered; the checks for "outside the image" compare with it.
constexpr uint32_t kClearColour = 0x4B4BFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kMagenta = 0xFF00FF;
// The alpha byte, ORed with the RGB constants to make opaque picture pixels.
constexpr uint32_t kOpaque = 0xFF000000;
constexpr int32_t kVersion2 = 2;  // "DXDD2"
constexpr int32_t kVersion7 = 3;  // "DXDD7"

// The two ways an image reaches the back surface: drawn on the processor, or the keyed copy.
struct DrawWay {
    // True selects drawing on the processor; false selects the keyed copy.
    bool useGdiPlus;
    const char* name;
};
constexpr DrawWay kOnProcessor{true, "on the processor"};
constexpr DrawWay kKeyedCopy{false, "keyed copy"};

class SurfaceImageTest : public test::ImageDeviceTest {
protected:
    // Opens the 2D device of the driver code and the images' context over it.
    void Open(int32_t code) {
        ImageDeviceTest::Open(code);
        // Fails the test when the opened device has no 2D surfaces.
        ASSERT_TRUE(rig->environment.Device().Has2D());
    }

    // Puts the image on the current layer, runs one frame and reads the presented frame back.
    FrameImage DrawFrame(CImage2D& image) {
        // The image is on layer 0 for this one frame only and is removed after the capture, so
        // later frames in the same test do not draw it again.
        rig->environment.Tables().Layer(0).Add(&image);
        rig->environment.BeginFrame();
        rig->environment.EndFrame();
        // Captured after EndFrame, so the capture holds the frame as presented.
        FrameImage frame = rig->environment.Device().CaptureFrame();
        rig->environment.Tables().RemoveFromAllLayers(&image);
        return frame;
    }

    // The back surface, which Draw can paint on directly without running a frame.
    sys::PixelSurface& Back() { return rig->environment.Device().Surfaces().Back(); }
};

TEST_F(SurfaceImageTest, CentredImageCoversItsRectangle) {
    // Reopens the device for each version, so both driver versions and both ways are checked.
    for (const int32_t code : {kVersion2, kVersion7}) {
        Open(code);
        const std::string path = RedPicture("bar.png", 100, 40);
        for (const DrawWay& way : {kOnProcessor, kKeyedCopy}) {
            SCOPED_TRACE(rig->environment.Device().DriverName() + " " + way.name);
            CImage2D image(context, path);
            ASSERT_TRUE(image.HasSurface());
            EXPECT_EQ(image.Width(), 100);
            EXPECT_EQ(image.Height(), 40);
            EXPECT_EQ(image.Name(), path);
            image.x = 400;
            image.y = 300;
            image.useGdiPlus = way.useGdiPlus;
            const FrameImage frame = DrawFrame(image);
            // A 100×40 picture centred on (400, 300): left 400−50 = 350, top 300−20 = 280, right
            // 450, bottom 320. Right and bottom are exclusive, so 449 and 319 are the last red
            // pixels and 450 and 320 show the clear colour.
            EXPECT_EQ(image.DrawnRectangle(), (PixelRect{350, 280, 450, 320}));
            for (const auto& [x, y] : {std::pair{350, 280}, {449, 319}, {400, 300}, {350, 319}, {449, 280}}) {
                EXPECT_EQ(frame.At(x, y), kRed) << x << "," << y << " " << std::hex << frame.At(x, y);
            }
            for (const auto& [x, y] : {std::pair{349, 300}, {450, 300}, {400, 279}, {400, 320}}) {
                EXPECT_EQ(frame.At(x, y), kClearColour) << x << "," << y << " " << std::hex << frame.At(x, y);
            }
        }
    }
}

TEST_F(SurfaceImageTest, ScaledAndAlignedImagesCoverTheirRectangles) {
    Open(kVersion7);
    const std::string path = RedPicture("bar.png", 100, 40);
    const struct {
        const char* name;
        int alignX;
        int alignY;
        float scale;
        PixelRect covered;
    } cases[] = {
        {"centre, scale 2", AlignCentre, AlignCentre, 2, {300, 260, 500, 340}},
        {"left and top", AlignLeft, AlignTop, 1, {400, 300, 500, 340}},
        {"right and bottom", AlignRight, AlignBottom, 1, {300, 260, 400, 300}},
        {"hotspot 10, 4 at scale 2", 10, 4, 2, {380, 292, 580, 372}},
    };
    for (const auto& c : cases) {
        for (const DrawWay& way : {kOnProcessor, kKeyedCopy}) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            CImage2D image(context, path);
            image.x = 400;
            image.y = 300;
            image.alignX = c.alignX;
            image.alignY = c.alignY;
            image.scaleX = image.scaleY = c.scale;
            image.useGdiPlus = way.useGdiPlus;
            const FrameImage frame = DrawFrame(image);
            const PixelRect& r = c.covered;
            EXPECT_EQ(image.DrawnRectangle(), r);
            // The first and last covered pixels must be red.
            for (const auto& [x, y] : {std::pair{r.left, r.top}, {r.right - 1, r.bottom - 1}}) {
                EXPECT_EQ(frame.At(x, y), kRed) << x << "," << y;
            }
            // One pixel beyond each edge must show the clear colour.
            for (const auto& [x, y] : {std::pair{r.left - 1, r.top}, {r.right, r.bottom - 1}, {r.left, r.top - 1}, {r.left, r.bottom}}) {
                EXPECT_EQ(frame.At(x, y), kClearColour) << x << "," << y;
            }
        }
    }
}

TEST_F(SurfaceImageTest, FullScreenPictureCoversTheScreenExactly) {
    Open(kVersion7);
    // The first column green: a picture drawn past the edges would lose it.
    const std::string path = WritePicture("back.png", kWidth, kHeight, [](int x, int) { return kOpaque | (x == 0 ? kGreen : kRed); });
    for (const DrawWay& way : {kOnProcessor, kKeyedCopy}) {
        SCOPED_TRACE(way.name);
        CImage2D image(context, path);
        image.useGdiPlus = way.useGdiPlus;
        const FrameImage frame = DrawFrame(image);
        EXPECT_EQ(image.DrawnRectangle(), (PixelRect{0, 0, kWidth, kHeight}));
        EXPECT_EQ(frame.At(0, 300), kGreen);
        EXPECT_EQ(frame.At(1, 300), kRed);
        EXPECT_EQ(frame.At(kWidth - 1, kHeight - 1), kRed);
    }
}

TEST_F(SurfaceImageTest, MagentaIsKeyedOutExceptInTargaPictures) {
    Open(kVersion7);
    // Picture columns below 50 are magenta and the rest red.
    auto leftMagenta = [](int x, int) { return kOpaque | (x < 50 ? kMagenta : kRed); };
    const struct {
        const char* name;
        DrawWay way;
        uint32_t left;
        bool hasAlpha;
    } cases[] = {{"keyed.png", kOnProcessor, kClearColour, false},
                 {"keyed.png", kKeyedCopy, kClearColour, false},
                 {"kept.tga", kOnProcessor, kMagenta, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.way.name);
        CImage2D image(context, WritePicture(c.name, 100, 40, leftMagenta));
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        image.x = 400;
        image.y = 300;
        image.useGdiPlus = c.way.useGdiPlus;
        const FrameImage frame = DrawFrame(image);
        // With the image at 350..450, screen x 360 is picture column 10, which is magenta, and 440
        // is column 90, which is red.
        EXPECT_EQ(frame.At(360, 300), c.left) << std::hex << frame.At(360, 300);
        EXPECT_EQ(frame.At(440, 300), kRed) << std::hex << frame.At(440, 300);
    }
}

TEST_F(SurfaceImageTest, KeyedPixelsAreTransparentAndTheRestOpaqueAfterLoading) {
    Open(kVersion2);
    // Four pixels: exact magenta, magenta one step darker in red, half-alpha red, and a fourth
    // left at the writer's default.
    CImage2D image(context, WritePicture("keyed.png", 4, 1, [](int x, int) {
        return x == 0 ? kOpaque | kMagenta : x == 1 ? kOpaque | 0xFE00FF : 0x80000000u | kRed;
    }));
    const auto* pixels = reinterpret_cast<const uint32_t*>(image.LockPixels());
    ASSERT_NE(pixels, nullptr);
    // Only an exact magenta match becomes transparent (alpha 0); 0xFE00FF in the next pixel stays
    // opaque.
    EXPECT_EQ(pixels[0], 0x00FF00FFu);
    EXPECT_EQ(pixels[1], 0xFFFE00FFu);
    EXPECT_EQ(pixels[2], 0xFFFF0000u);  // the picture's own alpha is not kept
    image.UnlockPixels();
}

TEST_F(SurfaceImageTest, HalfAlphaBlendsAndTheEndsDrawOpaque) {
    Open(kVersion7);
    const std::string path = RedPicture("bar.png", 100, 40);
    // Half of FF0000 and half of 4B4BFF, truncated: red (255+75)/2 = 165 = A5, green 75/2 = 37 =
    // 25, blue 255/2 = 127 = 7F.
    const uint32_t halfway = 0xA5257F;  // red over the clear colour, half and half
    // An alpha of 0 draws opaque red just like 1; only values in between blend.
    for (const auto& [alpha, expected] : {std::pair{0.5f, halfway}, {0.0f, kRed}, {1.0f, kRed}}) {
        for (const DrawWay& way : {kOnProcessor, kKeyedCopy}) {
            SCOPED_TRACE(std::to_string(alpha) + ", " + way.name);
            CImage2D image(context, path);
            image.x = 400;
            image.y = 300;
            image.alpha = alpha;
            image.useGdiPlus = way.useGdiPlus;
            const FrameImage frame = DrawFrame(image);
            EXPECT_TRUE(test::ColourNear(frame.At(400, 300), expected, 2)) << std::hex << frame.At(400, 300);
        }
    }
}

TEST_F(SurfaceImageTest, TintMultipliesTheColours) {
    Open(kVersion7);
    CImage2D image(context, WritePicture("white.png", 100, 40, [](int, int) { return 0xFFFFFFFFu; }));
    image.x = 400;
    image.y = 300;
    image.useGdiPlus = false;  // a tint always takes the drawing on the processor
    // Multiplying white by the tint's RGB leaves 00FF80, within one level.
    image.colour = 0xFF00FF80;
    const FrameImage frame = DrawFrame(image);
    EXPECT_TRUE(test::ColourNear(frame.At(400, 300), 0x00FF80, 1)) << std::hex << frame.At(400, 300);
}

TEST_F(SurfaceImageTest, TurnsClockwiseAboutTheAlignmentPoint) {
    Open(kVersion7);
    // Top half red, bottom half green, so the turn's direction shows.
    const std::string path = WritePicture("halves.png", 100, 40, [](int, int y) { return kOpaque | (y < 20 ? kRed : kGreen); });
    const struct {
        const char* name;
        int alignX;
        int alignY;
        double pivotU;  // the picture point at the position
        double pivotV;
    } cases[] = {{"left and top", AlignLeft, AlignTop, 0, 0}, {"centre", AlignCentre, AlignCentre, 50, 20}, {"hotspot", 80, 10, 80, 10}};
    for (const auto& c : cases) {
        for (const DrawWay& way : {kOnProcessor, kKeyedCopy}) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            CImage2D image(context, path);
            image.x = 400;
            image.y = 300;
            image.alignX = c.alignX;
            image.alignY = c.alignY;
            // 390 degrees is stored back as 30 once drawn, as the check after DrawFrame shows.
            image.angle = 390;
            image.useGdiPlus = way.useGdiPlus;
            const FrameImage frame = DrawFrame(image);
            EXPECT_FLOAT_EQ(image.angle, 30);
            // Picture point (u, v) lands at the position + the turned offset from the pivot point.
            auto at = [&](double u, double v) {
                const double r = 30 * 3.14159265358979 / 180;
                const double du = u - c.pivotU;
                const double dv = v - c.pivotV;
                // Screen y grows downward, so this turn is clockwise on screen. For the centre
                // case, picture point (90, 5) gives du = 40, dv = −15, and lands at x = 400 + 34.6
                // + 7.5 → 442, y = 300 + 20 − 13.0 → 307.
                return frame.At(static_cast<int>(400 + du * std::cos(r) - dv * std::sin(r)),
                                static_cast<int>(300 + du * std::sin(r) + dv * std::cos(r)));
            };
            // Points in the top half must land on red, within 8 levels.
            for (const auto& [u, v] : {std::pair{90.0, 5.0}, {5.0, 5.0}, {50.0, 15.0}}) {
                EXPECT_TRUE(test::ColourNear(at(u, v), kRed, 8)) << u << "," << v << " " << std::hex << at(u, v);
            }
            for (const auto& [u, v] : {std::pair{90.0, 35.0}, {5.0, 35.0}, {50.0, 25.0}}) {
                EXPECT_TRUE(test::ColourNear(at(u, v), kGreen, 8)) << u << "," << v << " " << std::hex << at(u, v);
            }
            // Points 5 pixels outside each side of the picture must land on the clear colour.
            for (const auto& [u, v] : {std::pair{105.0, 20.0}, {-5.0, 20.0}, {50.0, -5.0}, {50.0, 45.0}}) {
                EXPECT_TRUE(test::ColourNear(at(u, v), kClearColour, 8)) << u << "," << v << " " << std::hex << at(u, v);
            }
        }
    }
}

TEST_F(SurfaceImageTest, ImagesOverTheScreenEdgeShowTheirInnerPart) {
    Open(kVersion7);
    // Columns below 75 green, the rest red.
    const std::string path = WritePicture("split.png", 100, 40, [](int x, int) { return kOpaque | (x < 75 ? kGreen : kRed); });
    const struct {
        const char* name;
        float x;
        float scale;
        int lastGreen;  // the last screen column showing green
    } cases[] = {{"left edge", 25, 1, 49}, {"left edge at scale 2", 50, 2, 99}, {"right edge", 775, 1, 799}};
    for (const auto& c : cases) {
        for (const DrawWay& way : {kOnProcessor, kKeyedCopy}) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            CImage2D image(context, path);
            image.x = c.x;
            image.y = 300;
            image.scaleX = c.scale;
            image.useGdiPlus = way.useGdiPlus;
            const FrameImage frame = DrawFrame(image);
            // A column 20 to the left of the last green one, clamped to 0, must also be green.
            EXPECT_EQ(frame.At(std::max(0, c.lastGreen - 20), 300), kGreen);
            EXPECT_EQ(frame.At(c.lastGreen, 300), kGreen);
            // The red check is skipped when the column after the last green one is off the screen.
            if (c.lastGreen + 1 < kWidth) {
                EXPECT_EQ(frame.At(c.lastGreen + 1, 300), kRed);
            }
        }
    }
    CImage2D away(context, path);
    away.x = -200;
    away.useGdiPlus = false;
    // At x −200 the whole image is off the screen, and Draw reports that nothing was drawn.
    EXPECT_FALSE(away.Draw(Back()));
}

TEST_F(SurfaceImageTest, ClipRectangleBoundsTheDrawing) {
    Open(kVersion7);
    const std::string path = RedPicture("bar.png", 100, 40);
    for (const DrawWay& way : {kOnProcessor, kKeyedCopy}) {
        SCOPED_TRACE(way.name);
        CImage2D image(context, path);
        image.x = 400;
        image.y = 300;
        image.useGdiPlus = way.useGdiPlus;
        // Clears the back surface so that any pixel the drawing did not touch reads 0.
        Back().Fill(0);
        const PixelRect clip{380, 290, 420, 310};
        image.Draw(Back(), &clip);
        const uint32_t* pixels = Back().Pixels();
        // Pitch is in bytes, so it is divided by 4 to index 32-bit pixels. The mask drops the
        // alpha byte.
        auto at = [&](int x, int y) { return pixels[y * Back().Pitch() / 4 + x] & 0xFFFFFF; };
        // Clip right and bottom are exclusive: 419 and 309 are inside, 420 and 310 are not.
        EXPECT_EQ(at(380, 290), kRed);
        EXPECT_EQ(at(419, 309), kRed);
        EXPECT_EQ(at(379, 300), 0u);
        EXPECT_EQ(at(420, 300), 0u);
        EXPECT_EQ(at(400, 289), 0u);
        EXPECT_EQ(at(400, 310), 0u);
    }
}

TEST_F(SurfaceImageTest, MirroredImagesSwapTheirSides) {
    Open(kVersion7);
    const std::string path = WritePicture("quarters.png", 100, 40, [](int x, int y) {
        // Left half red, right half green, and the bottom rows add 0x80 blue.
        return kOpaque | (x < 50 ? kRed : kGreen) | (y < 20 ? 0 : 0x000080);
    });
    const struct {
        bool horizontal;
        bool vertical;
        uint32_t topLeft;
    } cases[] = {{false, false, kRed}, {true, false, kGreen}, {false, true, kRed | 0x80}, {true, true, kGreen | 0x80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.vertical));
        CImage2D image(context, path);
        image.x = 400;
        image.y = 300;
        image.useGdiPlus = false;
        image.flipHorizontal = c.horizontal;
        image.flipVertical = c.vertical;
        const FrameImage frame = DrawFrame(image);
        // With the image spanning 350..450 by 280..320, screen (355, 285) is picture point (5, 5).
        // Flipping moves the other quarter there.
        EXPECT_EQ(frame.At(355, 285), c.topLeft) << std::hex << frame.At(355, 285);
    }
}

TEST_F(SurfaceImageTest, BlankImagesAreNamedInTurnAndStartBlack) {
    Open(kVersion2);
    CImage2D first(context);
    CImage2D second(context);
    // A blank image takes the next Stock#N name when it is constructed.
    EXPECT_EQ(first.Name(), "Stock#1");
    EXPECT_EQ(second.Name(), "Stock#2");
    const PixelRect size{0, 0, 100, 30};
    ASSERT_TRUE(first.Load(nullptr, &size));
    // Loading with no path renames the image to the next number (3), so the counter counts loads
    // too.
    EXPECT_EQ(first.Name(), "Stock#3");
    EXPECT_EQ(first.Width(), 100);
    EXPECT_EQ(first.Height(), 30);
    EXPECT_EQ(first.Surface().Width(), 100);
    EXPECT_EQ(first.Surface().ColourKey(), 0x00FF00FFu);
    EXPECT_FALSE(first.IsShared());
    const uint8_t* pixels = first.LockPixels();
    ASSERT_NE(pixels, nullptr);
    // 100 pixels × 4 bytes = 400 bytes per row at least; the pitch may be wider.
    ASSERT_GE(first.Pitch(), 400);
    bool allZero = true;
    for (int row = 0; row < 30; ++row) {
        // Only the first 400 bytes of each row are checked, skipping any padding.
        for (int byte = 0; byte < 400; ++byte) allZero = allZero && pixels[row * first.Pitch() + byte] == 0;
    }
    EXPECT_TRUE(allZero);
    first.UnlockPixels();
    // The pitch reads 0 once the pixels are unlocked.
    EXPECT_EQ(first.Pitch(), 0);
    first.x = 400;
    first.y = 300;
    const FrameImage frame = DrawFrame(first);
    // The black blank image draws as black, because its colour key is magenta, not black.
    EXPECT_EQ(frame.At(400, 300), 0u);
    first.Release();
    EXPECT_FALSE(first.HasSurface());
    // Release drops the surface but keeps the name and size.
    EXPECT_EQ(first.Name(), "Stock#3");
    EXPECT_EQ(first.Width(), 100);
    // A size rectangle with no width makes the load fail, and no surface is made.
    const PixelRect empty{0, 0, 0, 10};
    EXPECT_FALSE(second.Load(nullptr, &empty));
    EXPECT_FALSE(second.HasSurface());
}

TEST_F(SurfaceImageTest, ARectangleLoadsThatPartOfThePicture) {
    Open(kVersion7);
    const std::string path = WritePicture("split.png", 100, 40, [](int x, int) { return kOpaque | (x < 75 ? kGreen : kRed); });
    const PixelRect part{70, 10, 90, 30};
    CImage2D image(context);
    ASSERT_TRUE(image.Load(path.c_str(), &part));
    // Part 70..90 by 10..30 gives a 20×20 image.
    EXPECT_EQ(image.Width(), 20);
    EXPECT_EQ(image.Height(), 20);
    EXPECT_EQ(image.SourceRectangle(), part);
    const auto* pixels = reinterpret_cast<const uint32_t*>(image.LockPixels());
    ASSERT_NE(pixels, nullptr);
    // Row 0, pixel 4 is picture column 74 (green, below 75); pixel 5 is column 75 (red).
    EXPECT_EQ(pixels[4] & 0xFFFFFF, kGreen);
    EXPECT_EQ(pixels[5] & 0xFFFFFF, kRed);
    image.UnlockPixels();
    const PixelRect beyond{90, 0, 110, 10};
    ASSERT_TRUE(image.Load(path.c_str(), &beyond));
    const auto* outside = reinterpret_cast<const uint32_t*>(image.LockPixels());
    ASSERT_NE(outside, nullptr);
    // Part 90..110 on a 100-wide picture: pixel 9 is column 99 (red); pixel 10 would be column
    // 100, past the picture, and reads 0.
    EXPECT_EQ(outside[9] & 0xFFFFFF, kRed);
    EXPECT_EQ(outside[10] & 0xFFFFFF, 0u);
    image.UnlockPixels();
}

TEST_F(SurfaceImageTest, FailedLoadsLeaveTheImageEmpty) {
    Open(kVersion7);
    const std::string path = RedPicture("bar.png", 100, 40);
    // A file with a picture's name that does not hold a picture.
    test::WriteText(rig->folder.File("bad.png"), "not a picture");
    // A pack member whose entry is not found fails before the old pixels are let go.
    const struct {
        std::string name;
        bool keepsPicture;
    } cases[] = {{rig->folder.File("missing.png"), false},
                 {rig->folder.File("bad.png"), false},
                 {rig->folder.File("media.rar") + "::bar.png", false},
                 {rig->folder.File("missing.zip") + "::bar.png", false},
                 {rig->folder.File("none.tid") + ">>x", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImage2D image(context, path);
        ASSERT_TRUE(image.HasSurface());
        image.x = 400;
        image.y = 300;
        EXPECT_FALSE(image.Load(c.name.c_str()));
        // Each failed load either keeps the earlier surface or leaves none; locking and drawing
        // then match that state.
        EXPECT_EQ(image.HasSurface(), c.keepsPicture);
        EXPECT_EQ(image.LockPixels() != nullptr, c.keepsPicture);
        // Called even when the lock returned null.
        image.UnlockPixels();
        EXPECT_EQ(image.Draw(Back()), c.keepsPicture);
    }
}

TEST_F(SurfaceImageTest, PackMembersHoldNoPixels) {
    Open(kVersion7);
    RedPicture("stars.png", 64, 64);
    // The line gives the entry name, the picture path and then numbers; the first four become the
    // source rectangle 10, 20, 42, 52.
    test::WriteText(rig->folder.File("ui.tid"), "star " + rig->folder.File("stars.png") + ",10,20,42,52,0,0,1,1,0\n");
    CImage2D image(context, RedPicture("bar.png", 100, 40));
    // Loading a pack entry drops the earlier bar.png surface: the image shares the pack's picture
    // and owns no pixels of its own.
    ASSERT_TRUE(image.Load((rig->folder.File("ui.tid") + ">>star").c_str()));
    EXPECT_TRUE(image.IsPackMember());
    EXPECT_TRUE(image.IsShared());
    EXPECT_FALSE(image.HasSurface());
    EXPECT_EQ(image.SourceRectangle(), (PixelRect{10, 20, 42, 52}));
    EXPECT_EQ(image.LockPixels(), nullptr);
    // With no surface of its own, the image cannot be locked or drawn by itself.
    EXPECT_FALSE(image.Draw(Back()));
}

TEST_F(SurfaceImageTest, PicturesLoadFromArchiveMembers) {
    Open(kVersion7);
    const std::vector<uint8_t> picture = test::ReadBytes(RedPicture("loose.png", 100, 40));
    const std::string fsp = rig->folder.File("data.fsp");
    const std::string zip = rig->folder.File("data.zip");
    ASSERT_TRUE(test::MakeRar(fsp, {{"Bar.png", picture}}, "secret"));
    ASSERT_TRUE(test::MakeZip(zip, {{"Bar.png", picture}}, "secret"));
    // Bare names are looked up in this archive, using this password.
    archive.SetArchiveName(fsp);
    archive.SetPassword("secret");
    // The member is stored as "Bar.png" but asked for as "bar.png"; each of the three names must
    // load the 100×40 red picture.
    for (const std::string& name : {fsp + "::bar.png", zip + "::bar.png", std::string("Bar.png")}) {
        SCOPED_TRACE(name);
        CImage2D image(context, name);
        ASSERT_TRUE(image.HasSurface());
        EXPECT_EQ(image.Width(), 100);
        EXPECT_EQ(image.Height(), 40);
        image.x = 400;
        image.y = 300;
        EXPECT_EQ(DrawFrame(image).At(400, 300), kRed);
    }
    // One loader record per successful load above; the last one is 32 bits per pixel.
    EXPECT_EQ(loader->Records().size(), 3u);
    EXPECT_EQ(loader->Records().back().bitsPerPixel, 32);
    // With the wrong password set, the ZIP member no longer loads and no surface is left.
    archive.SetPassword("wrong");
    CImage2D locked(context);
    EXPECT_FALSE(locked.Load((zip + "::bar.png").c_str()));
    EXPECT_FALSE(locked.HasSurface());
}

}  // namespace
}  // namespace tavn
