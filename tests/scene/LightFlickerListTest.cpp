// The light flicker's passes: a change chosen at most once per drawn frame and 25 to 99 ms apart,
// between two colours and shown or hidden at random, only for active fires with a light whose
// particles are visible; and the change made by the main thread only while the fire is visible.
#include "scene/LightFlickerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace tavn {
namespace {

constexpr uint32_t kStart = 7000;  // tick of the first pass

class LightFlickerListTest : public ::testing::Test {
protected:
    // The null device needs no window. The light is a child of the particle node and starts at
    // (0.25, 0.25, 0). The record holds both through IrrlichtRef, is active and is due at kStart,
    // so the first Step may choose a change. Add takes ownership and returns the raw record used
    // as the handle.
    void SetUp() override {
        device = irr::createDevice(irr::video::EDT_NULL);
        ASSERT_NE(device, nullptr);
        particles = device->getSceneManager()->addParticleSystemSceneNode(false);
        light = device->getSceneManager()->addLightSceneNode(particles, {}, irr::video::SColorf(0.25f, 0.25f, 0, 1));
        auto record = std::make_unique<LightFlickerRecord>();
        record->owner = IrrlichtRef<irr::scene::IParticleSystemSceneNode>(particles);
        record->light = IrrlichtRef<irr::scene::ILightSceneNode>(light);
        record->active = true;
        record->dueTime = kStart;
        fire = fires.Add(std::move(record));
    }
    void TearDown() override {
        // The list is emptied before the device is dropped, so the records let go of their nodes
        // first.
        fires.Clear();
        if (device != nullptr) device->drop();
    }

    irr::IrrlichtDevice* device = nullptr;
    irr::scene::IParticleSystemSceneNode* particles = nullptr;
    irr::scene::ILightSceneNode* light = nullptr;
    LightFlickerList fires;
    LightFlickerRecord* fire = nullptr;
    // The fixed seed makes the random choices repeat from run to run.
    std::minstd_rand random{17};
};

// In each frame the first Step chooses a change and the test then clears it. A later Step in the
// same frame, even 1000 ms past due, chooses nothing. So does a Step in the next frame one
// millisecond before the due time. Over 200 frames both levels and both shown states appear.
TEST_F(LightFlickerListTest, ChangesComeOncePerFrameAndTwentyFiveToNinetyNineMillisecondsApart) {
    std::set<float> levels;
    std::set<bool> shown;
    uint32_t now = kStart;
    for (int32_t frame = 1; frame <= 200; ++frame) {
        fires.Step(now, frame, random);
        ASSERT_TRUE(fire->changePending) << frame;
        EXPECT_EQ(fire->lastFrame, frame);
        // The wait is the unsigned difference between the new due time and the tick of the pass
        // that chose the change.
        const uint32_t wait = fire->dueTime - now;
        EXPECT_GE(wait, 25u);
        EXPECT_LE(wait, 99u);
        levels.insert(fire->level);
        shown.insert(fire->shown);
        fire->changePending = false;
        fires.Step(fire->dueTime + 1000, frame, random);
        EXPECT_FALSE(fire->changePending) << "a second change in the same frame";
        fires.Step(fire->dueTime - 1, frame + 1, random);
        EXPECT_FALSE(fire->changePending) << "a change before its due time";
        now = fire->dueTime;
    }
    EXPECT_EQ(levels, (std::set<float>{0.5f, 1.0f}));
    EXPECT_EQ(shown, (std::set<bool>{false, true}));
}

TEST_F(LightFlickerListTest, OnlyActiveVisibleFiresWithALightAreChosenFor) {
    struct Case {
        const char* what;
        bool active;
        bool ownerVisible;
        bool withLight;
        bool chosen;
    };
    const Case cases[] = {
        {"flickering", true, true, true, true},
        {"stopped", false, true, true, false},
        {"particles hidden", true, false, true, false},
        {"no light", true, true, false, false},
    };
    // The cases change one record in order, and earlier fields carry over. The light is reset only
    // in the last case because nothing restores it.
    int32_t frame = 0;
    for (const Case& flicker : cases) {
        SCOPED_TRACE(flicker.what);
        fire->active = flicker.active;
        fire->ownerVisible = flicker.ownerVisible;
        if (!flicker.withLight) fire->light.Reset();
        fire->changePending = false;
        fires.Step(kStart + 1000, ++frame, random);
        EXPECT_EQ(fire->changePending, flicker.chosen);
    }
}

// The pending change is made while the particles are visible. Level 1.0 gives red and green of 1
// and blue of 0, and shown false hides the light.
TEST_F(LightFlickerListTest, TheMainThreadMakesTheChangeWhileTheFireIsVisible) {
    fire->changePending = true;
    fire->level = 1.0f;
    fire->shown = false;
    fires.ApplyToScene();
    EXPECT_EQ(light->getLightData().DiffuseColor.r, 1.0f);
    EXPECT_EQ(light->getLightData().DiffuseColor.g, 1.0f);
    EXPECT_EQ(light->getLightData().DiffuseColor.b, 0.0f);
    EXPECT_FALSE(light->isVisible());
    EXPECT_FALSE(fire->changePending);

    // With the particles hidden, ApplyToScene only records ownerVisible as false and clears the
    // change. The light keeps its earlier colour and visibility.
    light->setVisible(true);
    particles->setVisible(false);
    fire->changePending = true;
    fire->level = 0.5f;
    fires.ApplyToScene();
    EXPECT_FALSE(fire->ownerVisible) << "the worker learns the fire is hidden";
    EXPECT_FALSE(fire->changePending);
    EXPECT_EQ(light->getLightData().DiffuseColor.r, 1.0f) << "a hidden fire's light is left alone";
    EXPECT_TRUE(light->isVisible());
}

// LetGoOfNodes drops one reference on the particle node and keeps the record. It stops the record
// and empties both refs, so later passes choose and apply nothing. Contains is false for null and
// for a record that was never added.
TEST_F(LightFlickerListTest, LettingGoOfNodesKeepsTheRecordsButStopsThem) {
    const irr::s32 held = particles->getReferenceCount();
    fires.LetGoOfNodes();
    EXPECT_EQ(particles->getReferenceCount(), held - 1);
    EXPECT_TRUE(fires.Contains(fire));
    EXPECT_FALSE(fire->active);
    EXPECT_FALSE(fire->owner);
    EXPECT_FALSE(fire->light);
    fires.Step(kStart + 1000, 99, random);
    fires.ApplyToScene();
    EXPECT_FALSE(fire->changePending);
    EXPECT_FALSE(fires.Contains(nullptr));
    LightFlickerRecord stranger;
    EXPECT_FALSE(fires.Contains(&stranger));
}

}  // namespace
}  // namespace tavn
