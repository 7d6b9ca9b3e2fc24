// Drawing a picture's part into pixels on the processor: placement, quarter turns about the
// pivot, mirroring, stretching, keying, fading, tinting, gamma, clipping, pictures stored at
// another scale, and the bounds of a turned rectangle.
#include "render/CpuImageDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavn {
namespace {

constexpr uint32_t kBackground = 0x102030;
constexpr uint32_t kMagenta = 0x00FF00FF;
constexpr int kSize = 12;

// A 4 by 2 picture of eight colours:  A B C D / E F G H.
constexpr uint32_t kA = 0x00FF0000, kB = 0x0000FF00, kC = 0x000000FF, kD = 0x00FFFF00;
constexpr uint32_t kE = 0x0000FFFF, kF = 0x00800000, kG = 0x00008000, kH = 0x00000080;

// A 12 by 12 target filled with kBackground; At drops the top byte, so checks compare only the
// colour, whatever PaintImage leaves in the highest byte.
struct Canvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSize * kSize, kBackground);
    // The fields are pixels, width, height, bytes per row (four per pixel) and whether the top
    // byte is alpha; with false, pixels whose top byte is 0 still paint.
    PixelBlock Block() { return PixelBlock{pixels.data(), kSize, kSize, kSize * 4, false}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * kSize + x)] & 0xFFFFFF; }
};

struct Picture {
    std::vector<uint32_t> pixels{kA, kB, kC, kD, kE, kF, kG, kH};
    int width = 4;
    int height = 2;
    PixelBlock Block() { return PixelBlock{pixels.data(), width, height, width * 4, false}; }
};

// Draws the whole picture with nearest sampling (smooth off), so each canvas pixel takes exactly
// one picture colour and exact comparisons hold. Angle and pivot stay at their defaults, which the
// "upright" case shows to be unturned.
CpuImageDraw Upright(PixelRect destination) {
    CpuImageDraw draw;
    draw.destination = destination;
    draw.source = {0, 0, 4, 2};
    draw.smooth = false;
    return draw;
}

struct Expected {
    int x;
    int y;
    uint32_t colour;
};

TEST(CpuImageDrawingTest, PlacesTurnsMirrorsAndStretchesThePicture) {
    // Pivots are measured from the destination's top-left. A quarter turn clockwise about (2, 2)
    // sends A's centre, at offset (0.5, 0.5), to (-0.5, 0.5), which is pixel (1, 2). D, at (3.5,
    // 0.5), goes to (-0.5, 3.5), which is pixel (1, 5). A source whose left exceeds its right, or
    // whose top exceeds its bottom, reads the picture mirrored that way.
    const struct {
        const char* name;
        CpuImageDraw draw;
        // At 8 by 4 each picture pixel fills a 2 by 2 square, and right and bottom are exclusive,
        // so (10, 5) stays background. The clip is static because the draw keeps only its address.
        // At (-2, -1) only canvas row 0 shows: that is the picture's second row, with its last two
        // columns, G and H, at x 0 and 1.
        std::vector<Expected> pixels;
    } cases[] = {
        {"upright", Upright({2, 2, 6, 4}), {{2, 2, kA}, {5, 2, kD}, {2, 3, kE}, {5, 3, kH}, {1, 2, kBackground}, {6, 3, kBackground}}},
        {"a quarter turn clockwise about the top-left",
         [] { auto d = Upright({2, 2, 6, 4}); d.angle = 90; return d; }(),
         {{1, 2, kA}, {1, 5, kD}, {0, 2, kE}, {0, 5, kH}, {2, 2, kBackground}}},
        {"half a turn about the centre",
         [] { auto d = Upright({2, 2, 6, 4}); d.angle = 180; d.pivotX = 2; d.pivotY = 1; return d; }(),
         {{2, 2, kH}, {5, 2, kE}, {2, 3, kD}, {5, 3, kA}}},
        {"a quarter turn back about the top-left",
         [] { auto d = Upright({4, 4, 8, 6}); d.angle = -90; return d; }(),
         {{4, 3, kA}, {4, 0, kD}, {5, 3, kE}, {5, 0, kH}}},
        {"mirrored across", [] { auto d = Upright({2, 2, 6, 4}); d.source = {4, 0, 0, 2}; return d; }(),
         {{2, 2, kD}, {5, 2, kA}, {2, 3, kH}}},
        {"mirrored down", [] { auto d = Upright({2, 2, 6, 4}); d.source = {0, 2, 4, 0}; return d; }(),
         {{2, 2, kE}, {5, 3, kD}}},
        {"stretched twice", Upright({2, 2, 10, 6}), {{2, 2, kA}, {3, 3, kA}, {4, 2, kB}, {9, 5, kH}, {10, 5, kBackground}}},
        {"a part of the picture", [] { auto d = Upright({2, 2, 4, 4}); d.source = {1, 0, 3, 2}; return d; }(),
         {{2, 2, kB}, {3, 2, kC}, {2, 3, kF}, {4, 2, kBackground}}},
        {"clipped", [] { auto d = Upright({2, 2, 6, 4}); static const PixelRect clip{3, 0, 5, 3}; d.clip = &clip; return d; }(),
         {{2, 2, kBackground}, {3, 2, kB}, {4, 2, kC}, {5, 2, kBackground}, {3, 3, kBackground}}},
        {"partly off the target", Upright({-2, -1, 2, 1}), {{0, 0, kG}, {1, 0, kH}, {2, 0, kBackground}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        Picture picture;
        ASSERT_TRUE(PaintImage(picture.Block(), canvas.Block(), 0, 0, c.draw));
        for (const Expected& e : c.pixels) {
            EXPECT_EQ(canvas.At(e.x, e.y), e.colour) << e.x << "," << e.y << " " << std::hex << canvas.At(e.x, e.y);
        }
    }
}

TEST(CpuImageDrawingTest, KeysFadesTintsAndCorrectsTheColours) {
    // Half faded, A mixes with the background per channel: red (255 + 0x10) / 2 is about 0x88,
    // green 0x20 / 2 is 0x10 and blue 0x30 / 2 is 0x18. A tint of 0x80FFFF scales red by 0x80 /
    // 0xFF, so 0xFF becomes 0x80. Every case with gamma 0 expects the colours unchanged.
    const struct {
        const char* name;
        bool keyed;
        float opacity;
        uint32_t tint;
        float gamma;
        uint32_t expectedA;  // where A is drawn
        uint32_t expectedB;  // where B (magenta here) is drawn
    } cases[] = {
        {"keyed", true, 1, 0xFFFFFF, 0, kA, kBackground},
        {"not keyed", false, 1, 0xFFFFFF, 0, kA, kMagenta},
        {"half faded", true, 0.5f, 0xFFFFFF, 0, 0x881018, kBackground},
        {"tinted", true, 1, 0x80FFFF, 0, 0x800000, kBackground},
        {"gamma 2", true, 1, 0xFFFFFF, 2, kA, kBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        Picture picture;
        // Under gamma the first pixel is mid grey, because channels of 0 and 0xFF, as in A, come
        // out the same under any power.
        picture.pixels[0] = c.gamma != 0 ? 0x00808080 : kA;
        // B becomes the key colour, so keyed draws leave its place as background and unkeyed ones
        // paint it.
        picture.pixels[1] = kMagenta;
        CpuImageDraw draw = Upright({2, 2, 6, 4});
        draw.keyed = c.keyed;
        draw.opacity = c.opacity;
        draw.tint = c.tint;
        draw.gamma = c.gamma;
        ASSERT_TRUE(PaintImage(picture.Block(), canvas.Block(), 0, 0, draw));
        const uint32_t a = c.gamma != 0 ? 0x404040 : c.expectedA;  // 128 / 255 squared is about 64 / 255
        // Each channel is compared within 1, so either rounding of the fade or the gamma passes.
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(static_cast<int>((canvas.At(2, 2) >> shift) & 0xFF), static_cast<int>((a >> shift) & 0xFF), 1)
                << std::hex << canvas.At(2, 2);
        }
        EXPECT_EQ(canvas.At(3, 2), c.expectedB) << std::hex << canvas.At(3, 2);
    }
}

// With hasAlpha set and keying off, the top byte decides coverage: 0 leaves the background and
// 0xFF paints the colour as it is.
TEST(CpuImageDrawingTest, UsesThePictureAlphaWhenNotKeyed) {
    Canvas canvas;
    Picture picture;
    picture.pixels[0] = 0x00FF0000;  // fully transparent
    picture.pixels[1] = 0xFF00FF00;  // opaque
    PixelBlock block = picture.Block();
    block.hasAlpha = true;
    CpuImageDraw draw = Upright({2, 2, 6, 4});
    draw.keyed = false;
    ASSERT_TRUE(PaintImage(block, canvas.Block(), 0, 0, draw));
    EXPECT_EQ(canvas.At(2, 2), kBackground);
    EXPECT_EQ(canvas.At(3, 2), kB);
}

TEST(CpuImageDrawingTest, ReadsPicturesStoredAtAnotherScale) {
    // The 4 by 2 picture stored as 2 by 1 texels: each texel stands for 2 by 2 pixels.
    Canvas canvas;
    Picture picture;
    picture.pixels = {kA, kC};
    picture.width = 2;
    picture.height = 1;
    CpuImageDraw draw = Upright({2, 2, 6, 4});
    // At half a texel per pixel, destination column 3 is picture column 1 and reads texel 0 (A).
    // Column 4 is picture column 2 and reads texel 1 (C). (6, 2) lies past the destination.
    draw.texelsPerPixelX = 0.5f;
    draw.texelsPerPixelY = 0.5f;
    ASSERT_TRUE(PaintImage(picture.Block(), canvas.Block(), 0, 0, draw));
    EXPECT_EQ(canvas.At(2, 3), kA);
    EXPECT_EQ(canvas.At(3, 2), kA);
    EXPECT_EQ(canvas.At(4, 3), kC);
    EXPECT_EQ(canvas.At(6, 2), kBackground);
}

// The target's top-left sits at screen (100, 50), so a destination given in screen pixels at (102,
// 52) lands on canvas (2, 2).
TEST(CpuImageDrawingTest, DrawsOntoATargetPlacedOnTheScreen) {
    Canvas canvas;
    Picture picture;
    ASSERT_TRUE(PaintImage(picture.Block(), canvas.Block(), 100, 50, Upright({102, 52, 106, 54})));
    EXPECT_EQ(canvas.At(2, 2), kA);
    EXPECT_EQ(canvas.At(5, 3), kH);
}

// A zero-width or zero-height destination, or a source wholly outside the 4 by 2 picture, makes
// PaintImage return false; in the first two cases the canvas is left untouched.
TEST(CpuImageDrawingTest, DrawsNothingFromEmptyRectangles) {
    Picture picture;
    const PixelRect empties[] = {{2, 2, 2, 4}, {2, 2, 6, 2}};
    for (const PixelRect& destination : empties) {
        Canvas canvas;
        EXPECT_FALSE(PaintImage(picture.Block(), canvas.Block(), 0, 0, Upright(destination)));
        EXPECT_EQ(canvas.At(2, 2), kBackground);
    }
    Canvas canvas;
    CpuImageDraw outside = Upright({2, 2, 6, 4});
    outside.source = {10, 10, 14, 12};
    EXPECT_FALSE(PaintImage(picture.Block(), canvas.Block(), 0, 0, outside));
}

// Bounds are rounded outward. At 45 degrees about the top-left, the corners (100, 0), (0, 40) and
// (100, 40) turn to about (70.7, 70.7), (-28.3, 28.3) and (42.4, 99.0). So the left, 10 - 28.3,
// floors to -19, the right, 80.7, ceils to 81, and the bottom is 20 + 99.0, which gives 119. At
// 180 about the centre (50, 20) the rectangle maps onto itself.
TEST(CpuImageDrawingTest, TurnedBoundsHoldTheTurnedRectangle) {
    const struct {
        float angle;
        int pivotX;
        int pivotY;
        PixelRect expected;
    } cases[] = {
        {0, 0, 0, {10, 20, 110, 60}},
        {90, 0, 0, {-30, 20, 10, 120}},
        {180, 50, 20, {10, 20, 110, 60}},
        {-90, 0, 0, {10, -80, 50, 20}},
        {45, 0, 0, {-19, 20, 81, 119}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(TurnedBounds({10, 20, 110, 60}, c.angle, c.pivotX, c.pivotY), c.expected);
    }
}

}  // namespace
}  // namespace tavn
