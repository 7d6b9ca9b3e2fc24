// Images on the 3D devices, read back from the drawn frame: placement, fading, rotation about the
// pivot, magenta keying, blank images, failed loads and texture-pack members. Skipped when there
// is no display.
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

// The frame is expected to show this colour wherever nothing was drawn.
constexpr uint32_t kClearColour = 0x4B4BFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kMagenta = 0xFF00FF;

struct Driver {
    int32_t code;
    const char* name;
};
constexpr Driver kOpenGL{7, "OpenGL"};
constexpr Driver kBurnings{9, "Burning's"};
constexpr Driver kBasicSoftware{8, "basic software"};

class WindowedImageTest : public test::ImageDeviceTest {
protected:
    // The driver of the rig's device; the shared-texture test asks it to find a texture by path.
    irr::video::IVideoDriver& VideoDriver() { return *rig->environment.Device().Driver(); }
};

TEST_F(WindowedImageTest, CentredImageCoversItsRectangle) {
    for (const Driver& driver : {kOpenGL, kBurnings, kBasicSoftware}) {
        SCOPED_TRACE(driver.name);
        Open(driver.code);
        CImage2D image(context, RedPicture("bar.png", 100, 40));
        ASSERT_TRUE(image.HasTexture());
        image.x = 400;
        image.y = 300;
        const FrameImage frame = DrawFrame(image);
        // The 100 by 40 image is centred at (400, 300): 400 − 50 = 350, 300 − 20 = 280, with the
        // right edge at 450 and the bottom at 320 exclusive.
        EXPECT_EQ(image.DrawnRectangle(), (PixelRect{350, 280, 450, 320}));
        // These points are the corners, up to 449 by 319, and the centre; all must be red.
        for (const auto& [x, y] : {std::pair{350, 280}, {449, 319}, {400, 300}, {350, 319}, {449, 280}}) {
            EXPECT_TRUE(test::ColourNear(frame.At(x, y), kRed, 8)) << x << "," << y << " " << std::hex << frame.At(x, y);
        }
        // These points lie one pixel outside each edge and must still show the clear colour.
        for (const auto& [x, y] : {std::pair{349, 300}, {450, 300}, {400, 279}, {400, 320}}) {
            EXPECT_TRUE(test::ColourNear(frame.At(x, y), kClearColour, 8)) << x << "," << y << " " << std::hex << frame.At(x, y);
        }
    }
}

TEST_F(WindowedImageTest, HalfAlphaBlendsAndTheEndsDrawOpaque) {
    for (const Driver& driver : {kOpenGL, kBurnings}) {
        Open(driver.code);
        const std::string path = RedPicture("bar.png", 100, 40);
        const uint32_t halfway = 0xA5257F;  // red over the clear colour, half and half
        // Alpha 0 and alpha 1 are both expected to draw plain red; only 0.5 blends.
        for (const auto& [alpha, expected] : {std::pair{0.5f, halfway}, {0.0f, kRed}, {1.0f, kRed}}) {
            SCOPED_TRACE(driver.name);
            SCOPED_TRACE(alpha);
            CImage2D image(context, path);
            image.x = 400;
            image.y = 300;
            image.alpha = alpha;
            const FrameImage frame = DrawFrame(image);
            EXPECT_TRUE(test::ColourNear(frame.At(400, 300), expected, 3)) << std::hex << frame.At(400, 300);
        }
    }
}

// The basic software renderer is expected to show exactly half the pixels at alpha 0.5, not to
// blend them.
TEST_F(WindowedImageTest, HalfAlphaOnTheBasicRendererShowsEveryOtherPixel) {
    Open(kBasicSoftware.code);
    CImage2D image(context, RedPicture("bar.png", 100, 40));
    image.x = 400;
    image.y = 300;
    image.alpha = 0.5f;
    const FrameImage frame = DrawFrame(image);
    int red = 0;
    int clear = 0;
    for (int y = 290; y < 310; ++y) {
        for (int x = 380; x < 420; ++x) {
            red += test::ColourNear(frame.At(x, y), kRed, 8) ? 1 : 0;
            clear += test::ColourNear(frame.At(x, y), kClearColour, 8) ? 1 : 0;
        }
    }
    // The sampled area is 40 by 20 = 800 pixels: 400 of them red and 400 clear.
    EXPECT_EQ(red, 400);
    EXPECT_EQ(clear, 400);
}

TEST_F(WindowedImageTest, RotationTurnsClockwiseAboutThePivot) {
    for (const Driver& driver : {kOpenGL, kBurnings, kBasicSoftware}) {
        SCOPED_TRACE(driver.name);
        Open(driver.code);
        // Top half red, bottom half green, so the turn's direction shows.
        CImage2D image(context, WritePicture("halves.png", 100, 40, [](int, int y) { return 0xFF000000u | (y < 20 ? kRed : kGreen); }));
        image.x = 400;
        image.y = 300;
        // With left and top alignment, the pivot is the picture's top-left corner at (400, 300).
        image.alignX = AlignLeft;
        image.alignY = AlignTop;
        image.angle = 30;
        const FrameImage frame = DrawFrame(image);
        // Picture point (u, v) lands at pivot + (u cos 30 - v sin 30, u sin 30 + v cos 30).
        auto at = [&](double u, double v) {
            const double r = 30 * 3.14159265358979 / 180;
            return frame.At(static_cast<int>(400 + u * std::cos(r) - v * std::sin(r)), static_cast<int>(300 + u * std::sin(r) + v * std::cos(r)));
        };
        // For example, (90, 5) lands at 400 + 77.9 − 2.5 and 300 + 45 + 4.3, that is pixel (475,
        // 349), which is in the red top half.
        EXPECT_TRUE(test::ColourNear(at(90, 5), kRed, 8)) << std::hex << at(90, 5);
        EXPECT_TRUE(test::ColourNear(at(90, 35), kGreen, 8)) << std::hex << at(90, 35);
        EXPECT_TRUE(test::ColourNear(at(5, 5), kRed, 8)) << std::hex << at(5, 5);
        // Point (490, 305) would be inside the unturned image (400 to 500 across, 300 to 340
        // down); after the turn it must show the clear colour.
        EXPECT_TRUE(test::ColourNear(frame.At(490, 305), kClearColour, 8)) << std::hex << frame.At(490, 305);
    }
}

// Pixels of the frame that no pixel at most one step away in the other frame comes close to.
int PixelsAwayFrom(const FrameImage& frame, const FrameImage& other, int tolerance) {
    int away = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // A pixel counts as near if any of the nine pixels around it, itself included, in the
            // other frame is within tolerance, so a shift of one pixel is forgiven.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) near = test::ColourNear(frame.At(x, y), other.At(x + dx, y + dy), tolerance);
            }
            away += near ? 0 : 1;
        }
    }
    return away;
}

TEST_F(WindowedImageTest, BurningsRendererTurnsAndFadesImagesAsOpenGLDoes) {
    constexpr uint32_t kBlue = 0x0000C0;
    constexpr uint32_t kYellow = 0xFFFF00;
    const struct {
        const char* name;
        float angle;
        int alignX;
        int alignY;
        bool flipHorizontal;
        float alpha;
    } cases[] = {{"30 degrees about the centre", 30, AlignCentre, AlignCentre, false, 0},
                 {"-45 degrees about the top-left corner", -45, AlignLeft, AlignTop, false, 0},
                 {"200 degrees about a hotspot", 200, 10, 30, false, 0},
                 {"mirrored and turned 60 degrees", 60, AlignRight, AlignBottom, true, 0},
                 {"faded and turned 120 degrees", 120, AlignCentre, AlignCentre, false, 0.5f}};
    // Index 0 collects the OpenGL frames and index 1 the Burning's frames, in the same order as
    // the cases.
    std::vector<FrameImage> frames[2];
    for (const Driver& driver : {kOpenGL, kBurnings}) {
        Open(driver.code);
        // Four quarters of different colours, so any wrong turn or mirror shows.
        const std::string path = WritePicture("quarters.png", 100, 40, [=](int x, int y) {
            return 0xFF000000u | (y < 20 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kYellow));
        });
        for (const auto& c : cases) {
            CImage2D image(context, path);
            image.x = 400;
            image.y = 300;
            image.angle = c.angle;
            image.alignX = c.alignX;
            image.alignY = c.alignY;
            image.flipHorizontal = c.flipHorizontal;
            image.alpha = c.alpha;
            frames[driver.code == kOpenGL.code ? 0 : 1].push_back(DrawFrame(image));
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Both directions are checked, so neither frame may have more than 20 pixels that are
        // absent from the other.
        EXPECT_LE(PixelsAwayFrom(frames[1][i], frames[0][i], 24), 20);
        EXPECT_LE(PixelsAwayFrom(frames[0][i], frames[1][i], 24), 20);
    }
}

TEST_F(WindowedImageTest, MagentaIsKeyedOutExceptInTargaPictures) {
  for (const Driver& driver : {kOpenGL, kBurnings}) {
    SCOPED_TRACE(driver.name);
    Open(driver.code);
    // The left half is magenta and the right half is red.
    auto leftMagenta = [](int x, int) { return 0xFF000000u | (x < 50 ? kMagenta : kRed); };
    const struct {
        const char* name;
        uint32_t left;
        bool hasAlpha;
    } cases[] = {{"keyed.png", kClearColour, false}, {"kept.tga", kMagenta, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImage2D image(context, WritePicture(c.name, 100, 40, leftMagenta));
        // The PNG is expected to load without alpha and the TGA with it.
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        image.x = 400;
        image.y = 300;
        const FrameImage frame = DrawFrame(image);
        // x = 360 lies in the left half of the image (350 to 400) and x = 440 in the right half.
        EXPECT_TRUE(test::ColourNear(frame.At(360, 300), c.left, 3)) << std::hex << frame.At(360, 300);
        EXPECT_TRUE(test::ColourNear(frame.At(440, 300), kRed, 3)) << std::hex << frame.At(440, 300);
    }
  }
}

TEST_F(WindowedImageTest, BlankImagesAreNamedInTurnAndStartTransparent) {
    Open(kOpenGL.code);
    CImage2D first(context);
    CImage2D second(context);
    // Blank images are named with a counter that goes up by one for each image.
    EXPECT_EQ(first.Name(), "Stock#1");
    EXPECT_EQ(second.Name(), "Stock#2");
    const PixelRect size{0, 0, 100, 30};
    // Loading a blank size takes the next number, 3, rather than keeping the old name.
    ASSERT_TRUE(first.Load(nullptr, &size));
    EXPECT_EQ(first.Name(), "Stock#3");
    EXPECT_EQ(first.Width(), 100);
    EXPECT_EQ(first.Height(), 30);
    // The texture is rounded up from 100 by 30 to powers of two, 128 by 32.
    EXPECT_EQ(first.Texture()->getSize(), irr::core::dimension2du(128, 32));
    EXPECT_FALSE(first.IsShared());
    const uint8_t* texels = first.LockPixels();
    ASSERT_NE(texels, nullptr);
    bool allZero = true;
    for (int row = 0; row < 32; ++row) {
        // The check covers every byte of the whole 128 by 32 texture, using Pitch to step from row
        // to row, not just the 100 by 30 in use.
        for (int byte = 0; byte < 128 * 4; ++byte) allZero = allZero && texels[row * first.Pitch() + byte] == 0;
    }
    EXPECT_TRUE(allZero);
    first.UnlockPixels();
    // The pitch reads 0 once the pixels are unlocked.
    EXPECT_EQ(first.Pitch(), 0);
    first.x = 400;
    first.y = 300;
    const FrameImage frame = DrawFrame(first);
    // The blank texture is fully transparent, so the clear colour shows through.
    EXPECT_TRUE(test::ColourNear(frame.At(400, 300), kClearColour, 3)) << std::hex << frame.At(400, 300);
}

TEST_F(WindowedImageTest, FailedLoadsLeaveTheImageEmpty) {
    Open(kOpenGL.code);
    const std::string path = RedPicture("bar.png", 100, 40);
    // A pack member whose entry is not found fails before the old pixels are let go.
    const struct {
        std::string name;
        bool keepsPicture;
    } cases[] = {{rig->folder.File("missing.png"), false},
                 {rig->folder.File("media.rar") + "::bar.png", false},
                 {rig->folder.File("missing.zip") + "::bar.png", false},
                 {rig->folder.File("none.tid") + ">>x", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImage2D image(context, path);
        ASSERT_TRUE(image.HasTexture());
        image.x = 400;
        image.y = 300;
        // A missing file, a missing archive and a missing zip all leave the image without a
        // texture. A pack whose .tid file is missing keeps the old picture, which still draws.
        EXPECT_FALSE(image.Load(c.name.c_str()));
        EXPECT_EQ(image.HasTexture(), c.keepsPicture);
        EXPECT_EQ(image.Draw(CImage2D::kTextureTarget), c.keepsPicture);
    }
}

TEST_F(WindowedImageTest, ReloadingAPictureSharesItsTextureAndNamesBoth) {
    Open(kOpenGL.code);
    const std::string path = RedPicture("bar.png", 100, 40);
    CImage2D one(context, path);
    CImage2D two(context, path);
    // Two images loaded from one path get the same texture.
    EXPECT_EQ(one.Texture(), two.Texture());
    EXPECT_TRUE(one.IsShared());
    // A shared image's name joins its counter name and the path with "<>".
    EXPECT_EQ(one.Name(), "Stock#1<>" + path);
    one.Release();
    // After Release the image has no texture but still reports its width, and the driver still
    // finds the texture by its path.
    EXPECT_FALSE(one.HasTexture());
    EXPECT_EQ(one.Width(), 100);
    EXPECT_NE(VideoDriver().findTexture(path.c_str()), nullptr);
}

TEST_F(WindowedImageTest, TurnedPackMemberIsDrawnUpright) {
    for (const Driver& driver : {kOpenGL, kBurnings, kBasicSoftware}) {
        SCOPED_TRACE(driver.name);
        Open(driver.code);
        // The member is 20 wide and 60 tall upright, stored turned as 60 by 20 at (100, 0) of the
        // pack picture: its upright top (red) is at the stored rectangle's right end.
        WritePicture("stars.png", 256, 32, [](int x, int y) {
            // Every pixel outside the stored 60 by 20 rectangle at (100, 0) is opaque black.
            if (x < 100 || x >= 160 || y >= 20) return 0xFF000000u;
            return 0xFF000000u | (x >= 130 ? kRed : kGreen);
        });
        // The trailing 1, 1, 1 mark the member as turned, as in the pack line tests.
        test::WriteText(rig->folder.File("ui.tid"), "star " + rig->folder.File("stars.png") + ",100,0,160,20,0,0,1,1,1\n");
        CImage2D image(context);
        ASSERT_TRUE(image.Load((rig->folder.File("ui.tid") + ">>star").c_str()));
        EXPECT_TRUE(image.IsPackMember());
        EXPECT_FLOAT_EQ(image.AtlasRotation(), 270);
        // Width and height report the stored 60 by 20, while the image is drawn 20 wide and 60
        // tall.
        EXPECT_EQ(image.Width(), 60);
        EXPECT_EQ(image.Height(), 20);
        image.x = 400;
        image.y = 300;
        const FrameImage frame = DrawFrame(image);
        // The 20 by 60 upright member is centred at (400, 300): from 390 to 410 across and from
        // 270 to 330 down.
        EXPECT_EQ(image.DrawnRectangle(), (PixelRect{390, 270, 410, 330}));
        EXPECT_TRUE(test::ColourNear(frame.At(400, 280), kRed, 8)) << std::hex << frame.At(400, 280);
        EXPECT_TRUE(test::ColourNear(frame.At(400, 320), kGreen, 8)) << std::hex << frame.At(400, 320);
        // x = 380 lies outside the 20-pixel-wide drawn column.
        EXPECT_TRUE(test::ColourNear(frame.At(380, 300), kClearColour, 8)) << std::hex << frame.At(380, 300);
    }
}

TEST_F(WindowedImageTest, PicturesAndPacksLoadFromArchiveMembers) {
    Open(kOpenGL.code);
    const std::vector<uint8_t> picture = test::ReadBytes(RedPicture("loose.png", 100, 40));
    // The pack rectangle from 10 to 30 across and 0 to 40 down gives a 20 by 40 member.
    const std::vector<uint8_t> pack = test::Bytes("star Stars.png,10,0,30,40,0,0,0,0,0\n");
    const std::string fsp = rig->folder.File("data.fsp");
    const std::string zip = rig->folder.File("data.zip");
    ASSERT_TRUE(test::MakeRar(fsp, {{"Bar.png", picture}, {"Stars.png", picture}, {"ui.tid", pack}}, "secret"));
    ASSERT_TRUE(test::MakeZip(zip, {{"Bar.png", picture}}, "secret"));
    archive.SetArchiveName(fsp);
    archive.SetPassword("secret");
    // The lower-case "bar.png" must find "Bar.png" in both the RAR and the ZIP archive.
    for (const std::string& name : {fsp + "::bar.png", zip + "::bar.png"}) {
        SCOPED_TRACE(name);
        CImage2D image(context, name);
        ASSERT_TRUE(image.HasTexture());
        EXPECT_EQ(image.Width(), 100);
        EXPECT_EQ(image.Height(), 40);
    }
    CImage2D member(context);
    // Without an archive prefix, the pack file is read from the default archive selected above,
    // and its picture name is prefixed with that archive.
    ASSERT_TRUE(member.Load("ui.tid>>star"));
    EXPECT_EQ(loader->Entry().picture, fsp + "::Stars.png");
    EXPECT_EQ(member.Width(), 20);
    EXPECT_EQ(member.Height(), 40);
    // After the password is changed to a wrong one, a later load from the zip must fail and leave
    // the image without a texture.
    archive.SetPassword("wrong");
    CImage2D locked(context);
    EXPECT_FALSE(locked.Load((zip + "::other.png").c_str()));
    EXPECT_FALSE(locked.HasTexture());
}

}  // namespace
}  // namespace tavn
