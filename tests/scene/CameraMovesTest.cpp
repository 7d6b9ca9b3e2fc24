// Camera moves on the 3D library's null device: one value per step along linear paths for
// position and target and a per-axis path for the field of view, the delay, the step that frees
// a finished move, stopping half-way, and what happens without a camera.
#include "scene/CameraMoves.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

using irr::core::vector3df;

constexpr int32_t kGameRate = 20;
// 0.05 s is one frame at kGameRate.
constexpr double kFrameSeconds = 0.05;

class CameraMovesTest : public ::testing::Test {
protected:
    // The null driver needs no window, so these tests run without a display.
    void SetUp() override {
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        device = irr::createDeviceEx(parameters);
        ASSERT_NE(device, nullptr);
        // The camera starts at the origin, looking at (0, 0, 100), with a field of view of 1.0, so
        // each path starts from these known values.
        camera = device->getSceneManager()->addCameraSceneNode(nullptr, {0, 0, 0}, {0, 0, 100});
        camera->setFOV(1.0f);
        // The pacer uses the game rate, the same 20 frames per second that kFrameSeconds steps by.
        pacer.SetCap(kGameRate);
    }

    void TearDown() override {
        if (device != nullptr) device->drop();
    }

    // Steps the move as a screen does once per frame.
    bool Step(CameraMove*& move) {
        // Each step runs before the clock moves on, so it sees the time of its own frame.
        const bool running = moves.StepCameraMove(move);
        clock.AdvanceSeconds(kFrameSeconds);
        return running;
    }

    test::FakeClock clock;
    FramePacer pacer{clock};
    irr::IrrlichtDevice* device = nullptr;
    irr::scene::ICameraSceneNode* camera = nullptr;
    // The camera is fetched through a lambda on every use, so a test can set camera to nullptr
    // later.
    CameraMoves moves{[this] { return camera; }, pacer, clock};
};

TEST_F(CameraMovesTest, AMoveTakesOneValuePerStepAndEndsOnItsLongestPath) {
    // Position and target over 19 values, the field of view over 20.
    CameraMove* move = moves.MoveCamera({100, 0, 0}, {0, 0, 200}, 1.625f, 1, 0);
    ASSERT_NE(move, nullptr);
    for (int step = 1; step <= 18; ++step) {
        ASSERT_TRUE(Step(move));
        EXPECT_EQ(camera->getPosition(), vector3df(5.0f * static_cast<float>(step - 1), 0, 0)) << step;
        EXPECT_EQ(camera->getTarget(), vector3df(0, 0, 100 + 5.0f * static_cast<float>(step - 1))) << step;
    }
    EXPECT_TRUE(Step(move));
    EXPECT_EQ(camera->getPosition(), vector3df(100, 0, 0));
    EXPECT_EQ(camera->getTarget(), vector3df(0, 0, 200));
    EXPECT_EQ(camera->getFOV(), 1.0f + 18.0f / 32.0f);
    EXPECT_TRUE(Step(move));
    EXPECT_EQ(camera->getFOV(), 1.625f);
    // The move stays listed after its last value and is only freed on the next step.
    EXPECT_EQ(moves.Count(), 1u);
    // Step 21 returns false, frees the move, sets the handle to nullptr and takes it off the list.
    EXPECT_FALSE(Step(move));
    EXPECT_EQ(move, nullptr);
    EXPECT_EQ(moves.Count(), 0u);
    // A handle that is nullptr returns false.
    EXPECT_FALSE(Step(move));
}

TEST_F(CameraMovesTest, ADelayHoldsTheCameraUntilItHasPassed) {
    // A delay of 2 s is 40 frames of 0.05 s, and during them the camera is not touched.
    CameraMove* move = moves.MoveCamera({100, 0, 0}, {0, 0, 100}, 1.0f, 1, 2);
    ASSERT_NE(move, nullptr);
    camera->setPosition({-7, 0, 0});
    for (int step = 0; step < 40; ++step) {
        ASSERT_TRUE(Step(move));
        ASSERT_EQ(camera->getPosition(), vector3df(-7, 0, 0)) << step;
    }
    clock.AdvanceSeconds(0.001);
    EXPECT_TRUE(Step(move));
    // The path's start was taken when the move was made, so the first moving step puts the camera
    // at the origin, not at -7.
    EXPECT_EQ(camera->getPosition(), vector3df(0, 0, 0));
    EXPECT_TRUE(Step(move));
    EXPECT_EQ(camera->getPosition(), vector3df(5, 0, 0));
}

TEST_F(CameraMovesTest, AMoveToWhereTheCameraIsSetsTheFieldOfViewOnceAndEnds) {
    CameraMove* move = moves.MoveCamera({0, 0, 0}, {0, 0, 100}, 1.0f, 1, 0);
    ASSERT_NE(move, nullptr);
    // The field of view is changed after the move is made, so the step that follows has to set it
    // back to 1.0.
    camera->setFOV(0.3f);
    EXPECT_TRUE(Step(move));
    EXPECT_EQ(camera->getFOV(), 1.0f);
    EXPECT_FALSE(Step(move));
    EXPECT_EQ(move, nullptr);
}

TEST_F(CameraMovesTest, StoppingHalfWayLeavesTheCameraThereForTheNextMove) {
    CameraMove* move = moves.MoveCamera({100, 0, 0}, {0, 0, 100}, 1.0f, 1, 0);
    // Ten steps leave the camera on value index 9, which is 9 × 5 = 45.
    for (int step = 0; step < 10; ++step) Step(move);
    EXPECT_TRUE(moves.StopCameraMove(move));
    EXPECT_EQ(move, nullptr);
    EXPECT_EQ(moves.Count(), 0u);
    EXPECT_EQ(camera->getPosition(), vector3df(45, 0, 0));
    // StopCameraMove set the handle to nullptr, so a second stop returns false.
    EXPECT_FALSE(moves.StopCameraMove(move));

    // The new path starts from where the camera stopped, 45, and heads toward the origin. Its
    // first value is therefore 45, and the next is below it.
    CameraMove* next = moves.MoveCamera({0, 0, 0}, {0, 0, 100}, 1.0f, 1, 0);
    ASSERT_NE(next, nullptr);
    Step(next);
    EXPECT_EQ(camera->getPosition(), vector3df(45, 0, 0));
    Step(next);
    EXPECT_LT(camera->getPosition().X, 45);
}

TEST_F(CameraMovesTest, WithoutACameraNothingMoves) {
    CameraMove* move = moves.MoveCamera({100, 0, 0}, {0, 0, 100}, 1.0f, 1, 0);
    ASSERT_NE(move, nullptr);
    // From now on the lambda gives no camera.
    camera = nullptr;
    EXPECT_FALSE(Step(move));
    EXPECT_EQ(move, nullptr);
    EXPECT_EQ(moves.Count(), 0u);
    // With no camera, MoveCamera makes nothing.
    EXPECT_EQ(moves.MoveCamera({100, 0, 0}, {0, 0, 100}, 1.0f, 1, 0), nullptr);
}

TEST_F(CameraMovesTest, AHandleThatIsNoLongerListedIsLetGo) {
    CameraMove* move = moves.MoveCamera({100, 0, 0}, {0, 0, 100}, 1.0f, 1, 0);
    CameraMove* copy = move;
    EXPECT_TRUE(moves.StopCameraMove(move));
    // The copy still points at the stopped move, but it is no longer listed, so the step returns
    // false and sets the copy to nullptr.
    EXPECT_FALSE(moves.StepCameraMove(copy));
    EXPECT_EQ(copy, nullptr);
}

}  // namespace
}  // namespace tavn
