// Where an image lands: alignment, scale, hotspots, parent, design scaling, crop, flips, the
// full-screen margin, the angle's remainder and turned pack members.
#include "render/ImageDrawing.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

// The whole width by height picture at (x, y) on an 800 by 600 screen; with alignment left at its
// default, the picture is centred on (x, y).
ImageGeometry Picture(int width, int height, float x, float y) {
    ImageGeometry g;
    g.x = x;
    g.y = y;
    g.source = {0, 0, width, height};
    g.width = width;
    g.height = height;
    g.screenWidth = 800;
    g.screenHeight = 600;
    return g;
}

TEST(ImagePlacementTest, AlignmentAndScalePlaceTheDestination) {
    // The position is truncated, so 400.7, 300.9 acts as 400, 300. A hotspot of (10, 4) at scale 2
    // puts the top-left at (400 - 20, 300 - 8) = (380, 292), with a size of 200 by 80. The pivot
    // is the anchor's offset from the destination's top-left, scaled with it. Unturned, drawn
    // equals destination.
    const struct {
        const char* name;
        int alignX;
        int alignY;
        float scale;
        PixelRect expected;
        int pivotX;
        int pivotY;
    } cases[] = {
        {"centre", AlignCentre, AlignCentre, 1, {350, 280, 450, 320}, 50, 20},
        {"left top", AlignLeft, AlignTop, 1, {400, 300, 500, 340}, 0, 0},
        {"right bottom", AlignRight, AlignBottom, 1, {300, 260, 400, 300}, 100, 40},
        {"centre scale 2", AlignCentre, AlignCentre, 2, {300, 260, 500, 340}, 100, 40},
        {"hotspot 10 scale 2", 10, 4, 2, {380, 292, 580, 372}, 20, 8},
        {"hotspot 10 scale 1", 10, 4, 1, {390, 296, 490, 336}, 10, 4},
        {"right scale 0.5", AlignRight, AlignBottom, 0.5f, {350, 280, 400, 300}, 50, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageGeometry g = Picture(100, 40, 400.7f, 300.9f);
        g.alignX = c.alignX;
        g.alignY = c.alignY;
        g.scaleX = c.scale;
        g.scaleY = c.scale;
        const ImagePlacement placed = PlaceImage(g);
        EXPECT_EQ(placed.destination, c.expected);
        EXPECT_EQ(placed.drawn, c.expected);
        EXPECT_EQ(placed.source, (PixelRect{0, 0, 100, 40}));
        EXPECT_EQ(placed.pivotX, c.pivotX);
        EXPECT_EQ(placed.pivotY, c.pivotY);
    }
}

// The parent's 300.5, 250.5 plus the local 100, 50 give 400.5, 300.5, which lands as if at 400,
// 300 and is centred to (350, 280).
TEST(ImagePlacementTest, ParentPositionAndDesignScalingMoveTheImage) {
    ImageGeometry g = Picture(100, 40, 100, 50);
    g.hasParent = true;
    g.parentX = 300.5f;
    g.parentY = 250.5f;
    EXPECT_EQ(PlaceImage(g).destination, (PixelRect{350, 280, 450, 320}));

    // With this scaling both place and size are halved: 400, 300 becomes 200, 150, and 100 by 40
    // becomes 50 by 20.
    const DesignScaling scaling = DesignScaling::Between(800, 600, 400, 300);
    ImageGeometry scaled = Picture(100, 40, 400, 300);
    scaled.scaling = &scaling;
    EXPECT_EQ(PlaceImage(scaled).destination, (PixelRect{175, 140, 225, 160}));
}

TEST(ImagePlacementTest, AngleKeepsItsRemainder) {
    // The remainder keeps the angle's sign: -370 gives -10, 359 stays as it is, and whole turns
    // give 0.
    for (const auto& [angle, stored] : {std::pair{370.0f, 10.0f}, {-370.0f, -10.0f}, {359.0f, 359.0f}, {720.0f, 0.0f}}) {
        ImageGeometry g = Picture(10, 10, 0, 0);
        g.angle = angle;
        EXPECT_FLOAT_EQ(PlaceImage(g).storedAngle, stored) << angle;
    }
}

// A picture of the screen's size, centred on it, gets a destination 2 pixels larger on every side,
// while drawn stays the screen itself.
TEST(ImagePlacementTest, FullScreenPictureReachesTwoPixelsPastEveryEdge) {
    const ImagePlacement placed = PlaceImage(Picture(800, 600, 400, 300));
    EXPECT_EQ(placed.destination, (PixelRect{-2, -2, 802, 602}));
    EXPECT_EQ(placed.drawn, (PixelRect{0, 0, 800, 600}));
}

TEST(ImagePlacementTest, CropCutsSourceAndDestination) {
    // Cropping keeps the uncropped picture's place and removes the cut sides, scaled. Cutting 10
    // from the right of 350..450 ends it at 440, and cutting 10 from the left at scale 2 moves the
    // left from 300 to 320.
    const struct {
        const char* name;
        int left, top, right, bottom;
        float scale;
        PixelRect source;
        PixelRect destination;
    } cases[] = {
        {"right 10", 0, 0, 10, 0, 1, {0, 0, 90, 40}, {350, 280, 440, 320}},
        {"every side", 5, 6, 7, 8, 1, {5, 6, 93, 32}, {355, 286, 443, 312}},
        {"left 10 scale 2", 10, 0, 0, 0, 2, {10, 0, 100, 40}, {320, 260, 500, 340}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageGeometry g = Picture(100, 40, 400, 300);
        g.cropLeft = c.left;
        g.cropTop = c.top;
        g.cropRight = c.right;
        g.cropBottom = c.bottom;
        g.scaleX = g.scaleY = c.scale;
        const ImagePlacement placed = PlaceImage(g);
        EXPECT_EQ(placed.source, c.source);
        EXPECT_EQ(placed.destination, c.destination);
    }
}

// Unturned, a vertical flip swaps top and bottom, and a horizontal flip swaps left and right. For
// a member stored at 270 in its pack, the two flips exchange these roles.
TEST(ImagePlacementTest, FlipsSwapSourceSidesAndExchangeRolesOnTurnedMembers) {
    const struct {
        const char* name;
        bool vertical;
        bool horizontal;
        float atlas;
        PixelRect source;
    } cases[] = {
        {"vertical", true, false, 0, {10, 84, 74, 20}},
        {"horizontal", false, true, 0, {74, 20, 10, 84}},
        {"vertical turned", true, false, 270, {74, 20, 10, 84}},
        {"horizontal turned", false, true, 270, {10, 84, 74, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageGeometry g = Picture(64, 64, 400, 300);
        g.source = {10, 20, 74, 84};
        g.flipVertical = c.vertical;
        g.flipHorizontal = c.horizontal;
        g.atlasRotation = c.atlas;
        EXPECT_EQ(PlaceImage(g).source, c.source);
    }
}

// The member stored turned is placed at its unturned 60 by 20 size, centred on 400, 300. Drawn is
// that rectangle turned a quarter about its centre, so it is 20 wide and 60 tall. The expected
// rotation of 10 equals 100 + 270 less a full turn.
TEST(ImagePlacementTest, TurnedMemberIsDrawnBackUprightWithItsUnturnedSize) {
    ImageGeometry g = Picture(60, 20, 400, 300);
    g.source = {100, 0, 160, 20};
    g.atlasRotation = 270;
    g.angle = 100;
    const ImagePlacement placed = PlaceImage(g);
    EXPECT_EQ(placed.destination, (PixelRect{370, 290, 430, 310}));
    EXPECT_EQ(placed.drawn, (PixelRect{390, 270, 410, 330}));
    EXPECT_FLOAT_EQ(placed.rotation, 10);
}

// Alpha 0.5 gives 127, which is 255 * 0.5 with the fraction dropped. Alpha 0, alpha 1 and values
// outside that range give a full 255, and the RGB bytes pass through unchanged.
TEST(ImagePlacementTest, VertexColourFadesOnlyStrictlyBetweenZeroAndOne) {
    for (const auto& [alpha, expected] : {std::pair{0.5f, 127u}, {0.0f, 255u}, {1.0f, 255u}, {1.5f, 255u}, {-0.5f, 255u}}) {
        const irr::video::SColor colour = VertexColour(0xFF102030, alpha);
        EXPECT_EQ(colour.getAlpha(), expected) << alpha;
        EXPECT_EQ(colour.color & 0xFFFFFFu, 0x102030u);
    }
}

}  // namespace
}  // namespace tavn
