// Where the night camp's pieces stand, in scene units, shared by the backdrop model and the
// pictures painted for it. The game's cameras look along +z from z = -105: the menu view from
// x = 1.1, the card table from x = 40.4, and the first view of a session from x = -54; the hills
// and the sky stand far enough behind the camp to fill all three.
#pragma once

namespace wyndale::mediakit::camp {

// The sky: one wall facing the cameras, painted with "Sky-Back.jpg".
inline constexpr float kSkyLeft = -260;
inline constexpr float kSkyRight = 260;
inline constexpr float kSkyBottom = -20;
inline constexpr float kSkyTop = 320;
inline constexpr float kSkyDepth = 320;

// The moon on the sky, where the menu view shows it at the high-score touch area (pixels 346..426
// by 42..120 of the 800 by 600 screen).
inline constexpr float kMoonX = -3.1f;
inline constexpr float kMoonY = 51.6f;
inline constexpr float kMoonRadius = 11.0f;

// The hill ranges, "Mount-1.png" farthest to "Mount-4.png" nearest.
struct HillRange {
    float depth;    // z of the range's wall
    float low;      // lowest ridge height
    float high;     // highest ridge height
    unsigned seed;  // the ridge's shape
};
inline constexpr HillRange kHills[4] = {
    {250, 16, 44, 11},
    {190, 10, 30, 23},
    {130, 5, 18, 37},
    {85, 3.5f, 10, 41},
};
inline constexpr float kHillLeft = -320;
inline constexpr float kHillRight = 320;
inline constexpr float kHillBottom = -6;

// Ground tiles: "Ground.jpg" repeats every kGroundTile units.
inline constexpr float kGroundTile = 16;

// The camp fires stand where the game's fire effects burn.
struct Place {
    float x;
    float z;
};
inline constexpr Place kFires[2] = {{-6.117f, -62.964f}, {51.646f, -62.964f}};

}  // namespace wyndale::mediakit::camp
