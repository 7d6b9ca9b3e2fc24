// Animation paths: the values and lengths of linear, per-axis and bob paths, worked out by hand
// from the path rules, and the frame count that sets their length.
#include "scene/AnimationPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tavn {
namespace {

using irr::core::vector3df;

// `count` values from `from` in steps of `step`, the last of them replaced by `end`.
AnimationValues Ramp(const vector3df& from, const vector3df& step, int count, const vector3df& end) {
    // count must be at least one, since the last value is overwritten through back().
    AnimationValues values;
    for (int index = 0; index < count; ++index) values.push_back(from + step * static_cast<float>(index));
    values.back() = end;
    return values;
}

// Values along the y axis only.
AnimationValues AlongY(std::initializer_list<float> ys) {
    AnimationValues values;
    // X and Z stay zero.
    for (float y : ys) values.emplace_back(0, y, 0);
    return values;
}

struct PathCase {
    std::string name;
    vector3df from;
    vector3df to;
    double frames;
    AnimationValues expected;
};

void ExpectPath(const AnimationValues& actual, const AnimationValues& expected) {
    // On a size mismatch ASSERT_EQ leaves only this helper, so the caller's loop goes on to its
    // next case.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(actual[index], expected[index]) << "value " << index << ": " << actual[index].X << ", " << actual[index].Y
                                                  << ", " << actual[index].Z;
    }
}

TEST(AnimationPathsTest, LinearPathsRunAtThePaceOfTheWidestAxis) {
    // With n whole frames above two, a linear path has n - 1 values: it starts at from and adds
    // span / n per value, with the last replaced by the end. So 100 to 500 over 20 frames gives
    // 100, 120, ..., 440, then 500. Equal ends give no values, and two frames or fewer give the
    // end alone.
    const std::vector<PathCase> cases = {
        {"x from 100 to 500 over 20 frames", {100, 0, 0}, {500, 0, 0}, 20, Ramp({100, 0, 0}, {20, 0, 0}, 19, {500, 0, 0})},
        {"three axes", {0, 0, 0}, {10, -40, 20}, 20, Ramp({0, 0, 0}, {0.5f, -2, 1}, 19, {10, -40, 20})},
        {"downwards", {50, 0, 0}, {0, 0, 0}, 5, {{50, 0, 0}, {40, 0, 0}, {30, 0, 0}, {0, 0, 0}}},
        {"part frames are dropped", {0, 0, 0}, {0, 0, 50}, 5.9, Ramp({0, 0, 0}, {0, 0, 10}, 4, {0, 0, 50})},
        {"no span", {3, 3, 3}, {3, 3, 3}, 20, {}},
        {"two frames hold the end", {0, 0, 0}, {8, 0, 0}, 2, {{8, 0, 0}}},
        {"one frame holds the end", {0, 0, 0}, {8, 0, 0}, 1, {{8, 0, 0}}},
        {"no frames hold the end", {0, 0, 0}, {8, 0, 0}, 0, {{8, 0, 0}}},
        {"negative frames hold the end", {0, 0, 0}, {8, 0, 0}, -4, {{8, 0, 0}}},
    };
    for (const PathCase& path : cases) {
        SCOPED_TRACE(path.name);
        ExpectPath(LinearPath(path.from, path.to, path.frames), path.expected);
    }
}

TEST(AnimationPathsTest, PerAxisPathsRunEachAxisOverItsOwnSpan) {
    // A per-axis path has n values, one more than a linear path, with each axis stepping its own
    // span / n. So 360 over 20 frames is 18 a value, 0 to 324, then the end, 360; the colour steps
    // red down and blue up by 25.5.
    AnimationValues rotation = Ramp({0, 0, 0}, {0, 0, 18}, 20, {0, 0, 360});
    AnimationValues colour = Ramp({255, 0, 0}, {-25.5f, 0, 25.5f}, 10, {0, 0, 255});
    const std::vector<PathCase> cases = {
        {"a turn over 20 frames", {0, 0, 0}, {0, 0, 360}, 20, rotation},
        {"red down and blue up over 10 frames", {255, 0, 0}, {0, 0, 255}, 10, colour},
        {"axes of different spans end together", {0, 0, 0}, {10, 5, 0}, 5, {{0, 0, 0}, {2, 1, 0}, {4, 2, 0}, {6, 3, 0}, {10, 5, 0}}},
        {"equal ends give the end once", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 20, {{0.5f, 0.5f, 0.5f}}},
        {"no frames give the end once", {0, 0, 0}, {4, 0, 0}, 0, {{4, 0, 0}}},
        {"one frame gives the end once", {0, 0, 0}, {4, 0, 0}, 1, {{4, 0, 0}}},
    };
    for (const PathCase& path : cases) {
        SCOPED_TRACE(path.name);
        ExpectPath(PerAxisPath(path.from, path.to, path.frames), path.expected);
    }
}

TEST(AnimationPathsTest, BobsSwingFromTheMiddleAndRestAtTheEnds) {
    // A bob has frames + 1 values and starts and ends at the midpoint of from and to; with 8
    // frames, or none, it is the midpoint alone.
    const std::vector<PathCase> cases = {
        // 16 moving frames over a swing of 16: one unit per value, resting at 0 and 8.
        {"24 frames", {0, 0, 0}, {0, 8, 0}, 24,
         AlongY({4, 3, 2, 1, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 8, 8, 7, 6, 5, 4, 3, 4})},
        {"8 frames hold the middle", {0, 0, 0}, {0, 8, 0}, 8, AlongY({4})},
        {"no frames hold the middle", {0, 0, 0}, {0, 8, 0}, 0, AlongY({4})},
    };
    for (const PathCase& path : cases) {
        SCOPED_TRACE(path.name);
        ExpectPath(BobPath(path.from, path.to, path.frames), path.expected);
    }
}

TEST(AnimationPathsTest, TheGamesLetterBobStaysAroundItsRow) {
    // A swing of 17 either side of row 200.
    const vector3df from(300, 200 - 17, 0);
    const vector3df to(300, 200 + 17, 0);
    const AnimationValues values = BobPath(from, to, 20);
    ASSERT_EQ(values.size(), 21u);
    EXPECT_EQ(values.front(), vector3df(300, 200, 0));
    EXPECT_EQ(values.back(), vector3df(300, 200, 0));
    // perValue is the whole swing, 68, over 12 values, so the bounds allow that much past each
    // end.
    const float perValue = 68.0f / 12.0f;
    for (const vector3df& value : values) {
        EXPECT_EQ(value.X, 300);
        EXPECT_GE(value.Y, from.Y - perValue);
        EXPECT_LE(value.Y, to.Y + perValue);
    }
}

TEST(AnimationPathsTest, FramesAreWholeAndBounded) {
    // Frames are cut toward zero and never go below zero. NaN counts as zero, and anything too
    // large, infinity included, is capped at kMostPathFrames.
    const std::vector<std::pair<double, int64_t>> cases = {
        {20, 20}, {19.999, 19}, {0.5, 0}, {-3, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e12, kMostPathFrames}, {std::numeric_limits<double>::infinity(), kMostPathFrames}};
    for (const auto& [frames, whole] : cases) EXPECT_EQ(WholeFrames(frames), whole) << frames;
}

TEST(AnimationPathsTest, PathsToEndlessOrUndefinedValuesStayShort) {
    const float nothing = std::numeric_limits<float>::quiet_NaN();
    const float endless = std::numeric_limits<float>::infinity();
    for (const vector3df& to : {vector3df(nothing, 0, 0), vector3df(endless, 0, 0), vector3df(-endless, nothing, 1)}) {
        // Non-finite ends must not make long paths: linear and per-axis paths stay within 22
        // values, and a bob keeps its usual 21 for 20 frames.
        EXPECT_LE(LinearPath({0, 0, 0}, to, 20).size(), 22u);
        EXPECT_LE(PerAxisPath({0, 0, 0}, to, 20).size(), 22u);
        EXPECT_EQ(BobPath({0, 0, 0}, to, 20).size(), 21u);
    }
}

}  // namespace
}  // namespace tavn
