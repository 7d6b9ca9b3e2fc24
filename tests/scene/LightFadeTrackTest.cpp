// Fade tracks: one value per frame from the starting colour, ending exactly on the final one,
// nothing for a channel that does not change, cut at the track's end, and sound for durations
// of no frames at all.
#include "scene/LightFadeTrack.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tavn {
namespace {

// The steps a channel's fade writes, up to the first step that leaves the channel alone.
std::vector<float> Written(const std::array<float, kColourTrackSteps>& steps) {
    std::vector<float> written;
    for (float value : steps) {
        if (value == kColourUnchanged) break;
        written.push_back(value);
    }
    return written;
}

// Every step after the written ones leaves the channel alone.
bool RestUnchanged(const std::array<float, kColourTrackSteps>& steps, size_t from) {
    for (size_t step = from; step < steps.size(); ++step) {
        if (steps[step] != kColourUnchanged) return false;
    }
    return true;
}

TEST(LightFadeTrackTest, ChannelStepsFromTheStartToExactlyTheEnd) {
    struct Case {
        const char* what;
        float from;
        float to;
        float frames;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {"four frames upwards", 0, 1, 4, {0, 0.25f, 0.5f, 1}},
        {"two frames downwards", 1, 0, 2, {1, 0}},
        {"no change", 0.3f, 0.3f, 30, {}},
        {"no frames", 0.2f, 0.8f, 0, {0.8f}},
        {"negative duration", 0.2f, 0.8f, -5, {0.8f}},
        {"less than a frame", 0.5f, 0.75f, 0.5f, {0.75f}},
        {"not a number of frames", 0, 1, std::numeric_limits<float>::quiet_NaN(), {1}},
        {"endless duration", 0, 1, std::numeric_limits<float>::infinity(), {1}},
    };
    for (const Case& fade : cases) {
        SCOPED_TRACE(fade.what);
        std::array<float, kColourTrackSteps> steps;
        steps.fill(7);
        FillFadeChannel(steps, fade.from, fade.to, fade.frames);
        EXPECT_EQ(Written(steps), fade.steps);
        EXPECT_TRUE(RestUnchanged(steps, fade.steps.size()));
    }
}

TEST(LightFadeTrackTest, HighscoreFadeTakesAboutThirtyStepsAndEndsOnItsColour) {
    // 1.5 s at 20 frames per second from black to 0.2.
    std::array<float, kColourTrackSteps> steps;
    FillFadeChannel(steps, 0, 0.2f, 20 * 1.5f);
    const std::vector<float> written = Written(steps);
    ASSERT_GE(written.size(), 30u);
    ASSERT_LE(written.size(), 31u);
    EXPECT_EQ(written.front(), 0.0f);
    EXPECT_EQ(written.back(), 0.2f);
    for (size_t step = 1; step < written.size(); ++step) {
        EXPECT_GT(written[step], written[step - 1]) << step;
        EXPECT_LE(written[step], 0.2f) << step;
    }
    EXPECT_TRUE(RestUnchanged(steps, written.size()));
}

TEST(LightFadeTrackTest, LongFadesAreCutWithTheEndColourLast) {
    for (float frames : {1000.0f, 1e9f}) {
        SCOPED_TRACE(frames);
        std::array<float, kColourTrackSteps> steps;
        FillFadeChannel(steps, 1, 0, frames);
        const std::vector<float> written = Written(steps);
        ASSERT_EQ(written.size(), static_cast<size_t>(kLastFadeStep));
        EXPECT_EQ(written.back(), 0.0f);
        EXPECT_EQ(written.front(), 1.0f);
        EXPECT_EQ(steps[kLastFadeStep], kColourUnchanged);
    }
}

TEST(LightFadeTrackTest, ColourFadesEachChannelOnItsOwn) {
    const ColourTrack track = FadeTrack(irr::video::SColorf(0, 0.5f, 1, 0), irr::video::SColorf(1, 0.5f, 0, 1), 2);
    EXPECT_EQ(Written(track[0]), (std::vector<float>{0, 1}));
    EXPECT_EQ(Written(track[1]), std::vector<float>{});
    EXPECT_EQ(Written(track[2]), (std::vector<float>{1, 0}));
}

}  // namespace
}  // namespace tavn
