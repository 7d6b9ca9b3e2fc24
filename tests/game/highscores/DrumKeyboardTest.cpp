#include "game/highscores/DrumKeyboard.h"

#include <gtest/gtest.h>

namespace wyndale {
namespace {

// Every row's first and last key and the two wide keys, from a camera away from the origin.
TEST(DrumKeyboardTest, KeysStandInThreeRowsBelowTheCamera) {
    const irr::core::vector3df camera{10, 20, 5};
    const float left = camera.X - 3.5f;
    const struct {
        int key;
        float x;
        float y;
        float tilt;
        float scale;
        int labelX;
        int labelY;
    } cases[] = {
        {0, left, camera.Y - 0.7f, 315.597f, 0.125f, 46, 354},                      // A
        {9, left + 0.75f * 9, camera.Y - 0.7f, 311.275f, 0.125f, 729, 356},         // J
        {10, left + 0.375f, camera.Y - 1.45f, 308.728f, 0.125f, 82, 432},           // K
        {18, left + 0.75f * 8 + 0.375f, camera.Y - 1.45f, 309.284f, 0.125f, 691, 432},  // S
        {19, left, camera.Y - 2.2f, 320.976f, 0.125f, 45, 505},                     // T
        {25, left + 0.75f * 6, camera.Y - 2.2f, 306.313f, 0.125f, 500, 510},        // Z
        {kDeleteKey, left + 5.625f, camera.Y - 2.2f, 308.423f, 0.15625f, 616, 505},
        {kEnterKey, left + 6.75f, camera.Y - 2.2f, 314.852f, 0.15625f, 729, 502},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const DrumKeyPlacement place = PlaceDrumKey(c.key, camera);
        EXPECT_FLOAT_EQ(place.position.X, c.x);
        EXPECT_FLOAT_EQ(place.position.Y, c.y);
        EXPECT_FLOAT_EQ(place.position.Z, -91.0f);
        EXPECT_FLOAT_EQ(place.tilt, c.tilt);
        EXPECT_FLOAT_EQ(place.scale, c.scale);
        EXPECT_EQ(place.labelX, c.labelX);
        EXPECT_EQ(place.labelY, c.labelY);
    }
}

// Labels read left to right along each row, so that no two keys share a place on the screen.
TEST(DrumKeyboardTest, LabelsRunLeftToRightWithinEachRow) {
    const int rowStarts[] = {0, 10, 19, kDrumKeys};
    for (int row = 0; row < 3; ++row) {
        for (int key = rowStarts[row] + 1; key < rowStarts[row + 1]; ++key) {
            EXPECT_GT(PlaceDrumKey(key, {}).labelX, PlaceDrumKey(key - 1, {}).labelX) << key;
            EXPECT_GT(PlaceDrumKey(key, {}).position.X, PlaceDrumKey(key - 1, {}).position.X) << key;
        }
    }
}

}  // namespace
}  // namespace wyndale
