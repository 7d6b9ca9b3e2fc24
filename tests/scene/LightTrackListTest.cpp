// The light animator's passes: one step per drawn frame and colour interval, channels marked
// unchanged left alone, the track's end, the tick's wrap, and the worked colour reaching the
// light only when the main thread applies it.
#include "scene/LightTrackList.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavn {
namespace {

constexpr uint32_t kStart = 5000;   // tick of the first pass
constexpr int32_t kInterval = 50;   // ms between steps

// A playing record whose track holds the given steps of (red, green, blue).
std::unique_ptr<LightRecord> Playing(std::initializer_list<std::array<float, 3>> steps) {
    auto record = std::make_unique<LightRecord>();
    size_t step = 0;
    for (const auto& values : steps) {
        for (size_t channel = 0; channel < 3; ++channel) record->colourTrack[channel][step] = values[channel];
        ++step;
    }
    record->colour = irr::video::SColorf(0, 0, 0, 1);
    record->colourActive = true;
    record->colourDueTime = kStart;
    record->colourInterval = kInterval;
    return record;
}

class LightTrackListTest : public ::testing::Test {
protected:
    LightRecord& Add(std::unique_ptr<LightRecord> record) {
        return *tracks.WithRecords([&](LightTrackList::Records& records) {
            records.push_back(std::move(record));
            return records.back().get();
        });
    }

    LightTrackList tracks;
};

TEST_F(LightTrackListTest, TakesOneStepPerFrameAndInterval) {
    LightRecord& record = Add(Playing({{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}}));
    struct Pass {
        uint32_t now;
        int32_t frame;
        int32_t step;  // the record's step after the pass
        float red;
    };
    const Pass passes[] = {
        {kStart, 0, 0, 0},                        // no frame drawn since the fade began
        {kStart, 1, 1, 0.1f},                     // first frame: first step
        {kStart + 100, 1, 1, 0.1f},               // same frame, however late
        {kStart + kInterval - 1, 2, 1, 0.1f},     // next frame, but before the interval
        {kStart + kInterval, 2, 2, 0.4f},         // next frame at the interval
        {kStart + 2 * kInterval, 3, 3, 0.7f},
    };
    for (const Pass& pass : passes) {
        SCOPED_TRACE(testing::Message() << "tick " << pass.now << " frame " << pass.frame);
        tracks.Step(pass.now, pass.frame);
        EXPECT_EQ(record.colourStep, pass.step);
        EXPECT_EQ(record.colour.r, pass.red);
    }
    EXPECT_EQ(record.colour.g, 0.8f);
    EXPECT_EQ(record.colour.b, 0.9f);
    EXPECT_EQ(record.colour.a, 1.0f) << "alpha is not faded";
}

TEST_F(LightTrackListTest, AThirdStepChangingNothingEndsTheTrackAfterTwo) {
    LightRecord& record = Add(Playing({{0.1f, 0.1f, 0.1f}, {0.2f, kColourUnchanged, 0.4f}}));
    for (int32_t frame = 1; frame <= 4; ++frame) tracks.Step(kStart + static_cast<uint32_t>(frame) * kInterval, frame);
    EXPECT_FALSE(record.colourActive);
    EXPECT_EQ(record.colourStep, 3);
    EXPECT_EQ(record.colour.r, 0.2f);
    EXPECT_EQ(record.colour.g, 0.1f) << "an unchanged channel keeps its value";
    EXPECT_EQ(record.colour.b, 0.4f);
}

TEST_F(LightTrackListTest, AFullTrackEndsAtItsLastStep) {
    auto full = Playing({});
    for (auto& channel : full->colourTrack) channel.fill(0.5f);
    LightRecord& record = Add(std::move(full));
    for (int32_t frame = 1; frame <= kColourTrackSteps + 5; ++frame) tracks.Step(kStart + static_cast<uint32_t>(frame) * kInterval, frame);
    EXPECT_FALSE(record.colourActive);
    EXPECT_EQ(record.colourStep, kColourTrackSteps);
}

TEST_F(LightTrackListTest, StoppedRecordsDoNotStep) {
    LightRecord& record = Add(Playing({{0.1f, 0.1f, 0.1f}}));
    record.colourActive = false;
    tracks.Step(kStart, 1);
    EXPECT_EQ(record.colourStep, 0);
    EXPECT_FALSE(record.colourPending);
}

TEST(LightTickTest, DueTimesHoldAcrossTheTicksWrap) {
    struct Case {
        uint32_t now;
        uint32_t due;
        bool reached;
    };
    const Case cases[] = {
        {100, 100, true},          {99, 100, false},         {101, 100, true},
        {5, 0xFFFFFFF0u, true},    // the tick wrapped after the step was planned
        {0xFFFFFFF0u, 5, false},   // planned just after the wrap
        {0x90000000u, 0x8FFFFFFFu, true},
    };
    for (const Case& tick : cases) EXPECT_EQ(TickReached(tick.now, tick.due), tick.reached) << tick.now << " " << tick.due;
}

// Light nodes of a device without a window.
class LightTrackListSceneTest : public LightTrackListTest {
protected:
    void SetUp() override {
        device = irr::createDevice(irr::video::EDT_NULL);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        tracks.Clear();
        if (device != nullptr) device->drop();
    }

    irr::scene::ILightSceneNode* NewLight() {
        return device->getSceneManager()->addLightSceneNode(nullptr, {}, irr::video::SColorf(0, 0, 0, 1));
    }

    irr::IrrlichtDevice* device = nullptr;
};

TEST_F(LightTrackListSceneTest, WorkedColoursReachTheLightWhenApplied) {
    irr::scene::ILightSceneNode* light = NewLight();
    auto playing = Playing({{0.25f, kColourUnchanged, 0.75f}});
    playing->light = IrrlichtRef<irr::scene::ILightSceneNode>(light);
    Add(std::move(playing));
    tracks.Step(kStart, 1);
    EXPECT_EQ(light->getLightData().DiffuseColor.r, 0.0f) << "the worker leaves the scene alone";
    tracks.ApplyToScene();
    EXPECT_EQ(light->getLightData().DiffuseColor.r, 0.25f);
    EXPECT_EQ(light->getLightData().DiffuseColor.g, 0.0f);
    EXPECT_EQ(light->getLightData().DiffuseColor.b, 0.75f);

    light->getLightData().DiffuseColor.r = 0.5f;
    tracks.ApplyToScene();
    EXPECT_EQ(light->getLightData().DiffuseColor.r, 0.5f) << "a colour is given to the light once";
}

TEST_F(LightTrackListSceneTest, RecordsHoldTheirLightUntilFreed) {
    irr::scene::ILightSceneNode* light = NewLight();
    const irr::s32 before = light->getReferenceCount();
    auto record = Playing({});
    record->light = IrrlichtRef<irr::scene::ILightSceneNode>(light);
    Add(std::move(record));
    EXPECT_EQ(light->getReferenceCount(), before + 1);
    EXPECT_EQ(tracks.Count(), 1);
    tracks.Clear();
    EXPECT_EQ(tracks.Count(), 0);
    EXPECT_EQ(light->getReferenceCount(), before);
}

}  // namespace
}  // namespace tavn
