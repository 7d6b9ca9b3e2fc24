// The two light workers on their own threads: they start with their objects and end with them,
// play fades and flicker fires beside the main thread, leave the scene to the main thread's
// per-frame apply, and let go of the lights of a closing device. Time and frames are driven by
// the test; waits are for the workers' own passes.
#include "scene/LightAnimator.h"
#include "scene/LightFlicker.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

namespace tavn {
namespace {

// Waits until the worker has completed `passes` more passes, so that one whole pass has seen
// everything set before the call.
template <typename Worker>
void WaitForPasses(const Worker& worker, uint64_t passes = 2) {
    // With the default of two passes, the first may already be under way at the call, but the
    // second starts wholly after it: a count of 7 waits for 9.
    const uint64_t target = worker.Passes() + passes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (worker.Passes() < target) {
        // The ten-second deadline makes a stuck worker a test failure rather than a hung run.
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the worker stopped passing";
        std::this_thread::yield();
    }
}

// Stands in for the game around the workers: a null-driver device for real scene nodes, a clock
// and frame counter that only the test moves, and frame tables whose before-frame callbacks play
// the main thread's apply.
class LightWorkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = irr::createDevice(irr::video::EDT_NULL);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        // The workers go before the device is dropped, so any node references they hold are given
        // up while the nodes still exist.
        animator.reset();
        flicker.reset();
        if (device != nullptr) device->drop();
    }

    // A frame as end frame makes it: the per-frame apply, then the counter moves on.
    void DrawFrame(uint32_t milliseconds) {
        // The apply runs before the counter and clock move, so a worker sees a new frame number
        // only after the scene has taken the previous frame's values.
        tables.RunBeforeFrameCallbacks();
        frames.fetch_add(1);
        clock.tick.fetch_add(milliseconds);
    }

    std::function<int32_t()> Counter() {
        // Captures this: the workers that call it live in the fixture and are reset in TearDown,
        // before the fixture goes.
        return [this] { return frames.load(); };
    }

    irr::scene::ILightSceneNode* NewLight(irr::scene::ISceneNode* parent = nullptr) {
        // Starts black with alpha 1, so any nonzero red read later was put there by an apply.
        return device->getSceneManager()->addLightSceneNode(parent, {}, irr::video::SColorf(0, 0, 0, 1));
    }

    irr::IrrlichtDevice* device = nullptr;
    test::SharedClock clock;
    FrameTables tables;
    std::atomic<int32_t> frames{0};
    std::unique_ptr<LightAnimator> animator;
    std::unique_ptr<LightFlicker> flicker;
};

TEST_F(LightWorkersTest, ThreadsRunFromConstructionUntilDestruction) {
    // The threads must be running straight after construction, with no call to open a device.
    animator = std::make_unique<LightAnimator>(clock, tables, Counter());
    flicker = std::make_unique<LightFlicker>(clock, tables, Counter());
    EXPECT_TRUE(animator->Running());
    EXPECT_TRUE(flicker->Running());
    WaitForPasses(*animator);
    WaitForPasses(*flicker);
    animator.reset();
    flicker.reset();
}

TEST_F(LightWorkersTest, AnimatorPlaysAFadeOneStepPerDrawnFrame) {
    animator = std::make_unique<LightAnimator>(clock, tables, Counter());
    animator->DeviceOpened();
    irr::scene::ILightSceneNode* light = NewLight();
    const float steps[] = {0.2f, 0.4f, 0.6f};
    // The track is set up under the list's own access: three red steps, one every 50 ms, first due
    // now.
    animator->Tracks().WithRecords([&](LightTrackList::Records& records) {
        auto record = std::make_unique<LightRecord>();
        for (size_t step = 0; step < 3; ++step) record->colourTrack[0][step] = steps[step];
        record->light = IrrlichtRef<irr::scene::ILightSceneNode>(light);
        record->colourActive = true;
        record->colourInterval = 50;
        record->colourDueTime = clock.TickCount();
        records.push_back(std::move(record));
    });
    float shown = 0;
    for (float expected : steps) {
        // Each round: frame 1, the light still shows 0, because only the apply writes it; then
        // 1000 ms more passes, twenty intervals, yet after the apply it shows only 0.2, one step
        // for the frame.
        DrawFrame(50);
        WaitForPasses(*animator);
        EXPECT_EQ(light->getLightData().DiffuseColor.r, shown) << "the worker never touches the light";
        clock.tick.fetch_add(1000);
        WaitForPasses(*animator);
        tables.RunBeforeFrameCallbacks();
        EXPECT_EQ(light->getLightData().DiffuseColor.r, expected) << "one step per frame, however long it lasts";
        shown = expected;
    }
    // A frame past the last step ends the track instead of repeating it.
    DrawFrame(50);
    WaitForPasses(*animator);
    const bool active = animator->Tracks().WithRecords([](LightTrackList::Records& records) { return records[0]->colourActive; });
    EXPECT_FALSE(active) << "the track ended";
}

TEST_F(LightWorkersTest, ClosingDeviceLetsGoOfEveryLightAndTheAnimatorGoesOn) {
    animator = std::make_unique<LightAnimator>(clock, tables, Counter());
    animator->DeviceOpened();
    // Opening the device adds exactly one before-frame callback, and closing removes it.
    EXPECT_EQ(tables.BeforeFrame().Count(), 1);
    irr::scene::ILightSceneNode* light = NewLight();
    // The count before the record's reference is taken, so the check after closing shows that
    // reference given up.
    const irr::s32 before = light->getReferenceCount();
    animator->Tracks().WithRecords([&](LightTrackList::Records& records) {
        records.push_back(std::make_unique<LightRecord>());
        records.back()->light = IrrlichtRef<irr::scene::ILightSceneNode>(light);
    });
    animator->DeviceClosing();
    EXPECT_EQ(tables.BeforeFrame().Count(), 0);
    EXPECT_EQ(animator->Tracks().Count(), 0);
    EXPECT_EQ(light->getReferenceCount(), before);
    // Closing the device empties the tracks but leaves the thread running and passing.
    EXPECT_TRUE(animator->Running());
    WaitForPasses(*animator);
}

TEST_F(LightWorkersTest, DestroyedWorkersLetGoOfTheirNodes) {
    animator = std::make_unique<LightAnimator>(clock, tables, Counter());
    flicker = std::make_unique<LightFlicker>(clock, tables, Counter());
    animator->DeviceOpened();
    flicker->DeviceOpened();
    // The light hangs under a particle node, which the fire record holds as its owner.
    irr::scene::IParticleSystemSceneNode* particles = device->getSceneManager()->addParticleSystemSceneNode(false);
    irr::scene::ILightSceneNode* light = NewLight(particles);
    const irr::s32 particlesBefore = particles->getReferenceCount();
    const irr::s32 lightBefore = light->getReferenceCount();
    animator->Tracks().WithRecords([&](LightTrackList::Records& records) {
        records.push_back(std::make_unique<LightRecord>());
        records.back()->light = IrrlichtRef<irr::scene::ILightSceneNode>(light);
    });
    auto fire = std::make_unique<LightFlickerRecord>();
    fire->owner = IrrlichtRef<irr::scene::IParticleSystemSceneNode>(particles);
    fire->light = IrrlichtRef<irr::scene::ILightSceneNode>(light);
    fire->active = true;
    flicker->Fires().Add(std::move(fire));
    // Two more references: one from the animator's record and one from the fire's.
    EXPECT_EQ(light->getReferenceCount(), lightBefore + 2);
    DrawFrame(100);
    WaitForPasses(*flicker);
    animator.reset();
    flicker.reset();
    // Destroying the workers removes their callbacks and returns both nodes to their counts before
    // the records.
    EXPECT_EQ(tables.BeforeFrame().Count(), 0);
    EXPECT_EQ(particles->getReferenceCount(), particlesBefore);
    EXPECT_EQ(light->getReferenceCount(), lightBefore);
}

TEST_F(LightWorkersTest, FlickerChangesTheLightOfAVisibleFireOnly) {
    flicker = std::make_unique<LightFlicker>(clock, tables, Counter());
    flicker->DeviceOpened();
    irr::scene::IParticleSystemSceneNode* particles = device->getSceneManager()->addParticleSystemSceneNode(false);
    irr::scene::ILightSceneNode* light = NewLight(particles);
    auto record = std::make_unique<LightFlickerRecord>();
    record->owner = IrrlichtRef<irr::scene::IParticleSystemSceneNode>(particles);
    record->light = IrrlichtRef<irr::scene::ILightSceneNode>(light);
    record->active = true;
    record->dueTime = clock.TickCount();
    flicker->Fires().Add(std::move(record));

    // Over 60 frames of 100 ms, the fire only ever shows red levels 0.5 and 1.0, with green equal
    // to red, and hides and shows the light.
    std::set<float> levels;
    std::set<bool> shown;
    for (int frame = 0; frame < 60; ++frame) {
        DrawFrame(100);
        WaitForPasses(*flicker);
        tables.RunBeforeFrameCallbacks();
        levels.insert(light->getLightData().DiffuseColor.r);
        shown.insert(light->isVisible());
        EXPECT_EQ(light->getLightData().DiffuseColor.r, light->getLightData().DiffuseColor.g);
    }
    EXPECT_EQ(levels, (std::set<float>{0.5f, 1.0f}));
    EXPECT_EQ(shown, (std::set<bool>{false, true}));

    // Hiding the owner stops the flicker: the light keeps the colour and visibility set here for
    // 20 frames.
    particles->setVisible(false);
    light->setVisible(true);
    light->getLightData().DiffuseColor = irr::video::SColorf(0.25f, 0.25f, 0, 1);
    for (int frame = 0; frame < 20; ++frame) {
        DrawFrame(100);
        WaitForPasses(*flicker);
        tables.RunBeforeFrameCallbacks();
        EXPECT_EQ(light->getLightData().DiffuseColor.r, 0.25f);
        EXPECT_TRUE(light->isVisible());
    }
}

}  // namespace
}  // namespace tavn
