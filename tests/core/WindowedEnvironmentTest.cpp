// The environment with real devices on the display: the 3D drivers and the 2D family, the clear
// colour read back from the frame, the window's placement, physics, and touches made with xdotool.
// Skipped when there is no display.
#include "core/Environment.h"
#include "EnvironmentRig.h"
#include "FakeFrameItems.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cstdlib>
#include <memory>

namespace tavn {
namespace {

using test::BuiltInBytes;
using test::DisplayGuard;
using test::EnvironmentRig;

// The colour each captured frame must show after one frame with nothing drawn: matched exactly on
// 2D devices, within a per-driver tolerance on 3D ones.
constexpr uint32_t kClearColour = 0x4B4BFF;
// The size the window title ("400x300") and CaptureFrame's width and height are checked against.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kMaxFramesForInput = 3000;  // frames to wait for xdotool's events to arrive

// The record starts zero-initialised, so Physics, KeepWindow and the design size stay off or zero
// unless a test sets them.
EngineCreationParameters Record(int32_t driver) {
    EngineCreationParameters record{};
    record.DriverType = driver;
    record.WindowWidth = kWidth;
    record.WindowHeight = kHeight;
    return record;
}

class WindowedEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running; the guard is made only after this
        // check.
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
    }

    // Opens the environment of the rig with the record and draws one uncapped frame.
    bool OpenAndDraw(EnvironmentRig& rig, const EngineCreationParameters& record) {
        // The frame is drawn even when creation failed; the caller asserts on the returned flag
        // afterwards.
        const bool created = rig.environment.CreateEnvironment(record);
        // Cap 0 is set before the first frame, so no frame waits for its pacing.
        rig.environment.Pacer().SetCap(0);
        rig.environment.BeginFrame();
        rig.environment.EndFrame();
        return created;
    }

    // Runs uncapped frames until the condition holds; false when it never did.
    template <typename Condition>
    bool FramesUntil(Environment& environment, Condition condition) {
        // The condition is checked before each frame, so no frame runs when it already holds; at
        // most 3000 frames run.
        for (int frame = 0; frame < kMaxFramesForInput && !condition(); ++frame) {
            environment.BeginFrame();
            environment.EndFrame();
        }
        // Checked once more, so a condition met by the very last frame still counts.
        return condition();
    }

    std::unique_ptr<DisplayGuard> guard;
};

// Code 4 opens as driver 7 with the OpenGL name. Only code 8 gets a tolerance (8) in ColourNear;
// the others must match exactly. The pixels checked are two corners and the centre (200,150).
TEST_F(WindowedEnvironmentTest, ThreeDDriversOpenWithTheirNamesAndClearColour) {
    const struct {
        int32_t code;
        const char* name;
        int32_t opened;
        int tolerance;
    } cases[] = {{7, "OpenGL 32bpp", 7, 0}, {9, "Software#1 32bpp", 9, 0}, {8, "Software#2 32bpp", 8, 8},
                 {4, "OpenGL 32bpp", 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvironmentRig rig;
        ASSERT_TRUE(OpenAndDraw(rig, Record(c.code)));
        VideoDevice& device = rig.environment.Device();
        EXPECT_TRUE(device.Has3D());
        EXPECT_EQ(device.DriverCode(), c.opened);
        EXPECT_EQ(device.DriverName(), c.name);
        EXPECT_TRUE(rig.environment.Thread().Running());
        const FrameImage frame = device.CaptureFrame();
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {200, 150}}) {
            EXPECT_TRUE(test::ColourNear(frame.At(x, y), kClearColour, c.tolerance)) << std::hex << frame.At(x, y);
        }
        sys::DesktopWindows desktop;
        // The title carries the window size and colour depth.
        EXPECT_TRUE(desktop.FindByTitle("Rig. Rig notice  ( 400x300@32bpp )", 1000));
        // The device reference is still read after teardown: the thread has stopped, and the
        // device reports code 0 and an empty name.
        rig.environment.TeardownEnvironment();
        EXPECT_FALSE(rig.environment.Thread().Running());
        EXPECT_EQ(device.DriverCode(), 0);
        EXPECT_EQ(device.DriverName(), "");
    }
}

// Codes 1 and 3 both open as 3 ("DXDD7"); code 2 opens as itself. A 2D device never has 3D or
// physics.
TEST_F(WindowedEnvironmentTest, TwoDDriversOpenWithTheirNamesAndClearColour) {
    const struct {
        int32_t code;
        const char* name;
        int32_t opened;
    } cases[] = {{1, "DXDD7", 3}, {2, "DXDD2", 2}, {3, "DXDD7", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvironmentRig rig;
        ASSERT_TRUE(OpenAndDraw(rig, Record(c.code)));
        VideoDevice& device = rig.environment.Device();
        EXPECT_TRUE(device.Has2D());
        EXPECT_FALSE(device.Has3D());
        EXPECT_EQ(device.DriverCode(), c.opened);
        EXPECT_EQ(device.DriverName(), c.name);
        const FrameImage frame = device.CaptureFrame();
        ASSERT_EQ(frame.width, kWidth);
        EXPECT_EQ(frame.At(10, 10), kClearColour);
        EXPECT_EQ(frame.At(kWidth - 1, kHeight - 1), kClearColour);
        EXPECT_FALSE(rig.environment.PhysicsEnabled());
        rig.environment.TeardownEnvironment();
        EXPECT_FALSE(device.Has2D());
    }
}

// After the automatic choice, Parameters holds driver type 4, the code that opens with the OpenGL
// name.
TEST_F(WindowedEnvironmentTest, AutomaticDriverOpensTheFirst3DDevice) {
    EnvironmentRig rig;
    ASSERT_TRUE(OpenAndDraw(rig, Record(Environment::kAutomaticDriver)));
    EXPECT_EQ(rig.environment.Parameters().DriverType, 4);
    EXPECT_EQ(rig.environment.Device().DriverName(), "OpenGL 32bpp");
}

// With no 3D device to be had (the 3D library finds no display) the automatic choice ends on the
// 2D device, whose library is already connected, and the run goes on.
TEST_F(WindowedEnvironmentTest, AutomaticDriverFallsBackToTheTwoDDevice) {
    {
        // The block closes the warm rig before the display is hidden, so the later rig opens a
        // device of its own.
        EnvironmentRig warm;
        ASSERT_TRUE(OpenAndDraw(warm, Record(3)));
    }
    test::HiddenDisplay hidden;
    EnvironmentRig rig;
    ASSERT_TRUE(OpenAndDraw(rig, Record(Environment::kAutomaticDriver)));
    // The fallback records driver type 1, with the "DXDD7" name that codes 1 and 3 open as.
    EXPECT_EQ(rig.environment.Parameters().DriverType, 1);
    EXPECT_EQ(rig.environment.Device().DriverName(), "DXDD7");
    EXPECT_FALSE(rig.services.QuitRequested());
    EXPECT_EQ(rig.environment.Device().CaptureFrame().At(5, 5), kClearColour);
}

// Run for software 3D (9) and for 2D (3): "[Window Coords]=[112,80]" places the window at left
// 112, top 80.
TEST_F(WindowedEnvironmentTest, WindowCoordsPlaceTheWindowAndOnlyPositivePositionsAreSaved) {
    for (const int32_t code : {9, 3}) {
        SCOPED_TRACE(code);
        EnvironmentRig rig("[Window Coords]=[112,80]\n");
        ASSERT_TRUE(OpenAndDraw(rig, Record(code)));
        const auto placed = rig.environment.Device().WindowPosition();
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->left, 112);
        EXPECT_EQ(placed->top, 80);
        // Dragged partly off the left edge: the saved position stays.
        if (code == 9) {
            sys::DesktopWindows desktop;
            const auto window = desktop.FindByTitle("Rig. Rig notice  ( 400x300@32bpp )", 1000);
            ASSERT_TRUE(window);
            // A left edge of -20 is not saved, so at teardown "Window Coords" still reads
            // "112,80".
            desktop.Move(*window, {-20, 40});
        } else {
            // The 2D device is moved through its surfaces rather than through the desktop.
            rig.environment.Device().Surfaces().Move({-20, 40});
        }
        rig.environment.TeardownEnvironment();
        EXPECT_EQ(rig.settings.Lookup("Window Coords", SettingsStore::Kind::Text), "112,80");
    }
}

// Centred in the work area: with 1920x1080, left = 960 - 200 = 760 and top = 540 - 150 = 390,
// saved as "760,390" at teardown.
TEST_F(WindowedEnvironmentTest, WithoutWindowCoordsTheWindowIsCentredAndItsPlaceSaved) {
    EnvironmentRig rig;
    ASSERT_TRUE(OpenAndDraw(rig, Record(9)));
    sys::DesktopWindows desktop;
    const sys::DesktopSize screen = desktop.WorkArea();
    const auto placed = rig.environment.Device().WindowPosition();
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->left, screen.width / 2 - kWidth / 2);
    EXPECT_EQ(placed->top, screen.height / 2 - kHeight / 2);
    rig.environment.TeardownEnvironment();
    EXPECT_EQ(rig.settings.Lookup("Window Coords", SettingsStore::Kind::Text),
              std::to_string(placed->left) + "," + std::to_string(placed->top));
}

TEST_F(WindowedEnvironmentTest, ScreenSizeCodeEightScalesTheDesignToTheDevice) {
    // Built-in entry 2 set to 8 makes the device 1650x1050 whatever window size was asked for;
    // with a design of 800x600 that gives scale factors 1650/800 = 2.0625 and 1050/600 = 1.75.
    EnvironmentRig rig("", BuiltInBytes({{2, 8}}));
    EngineCreationParameters record = Record(9);
    record.DesignWidth = 800;
    record.DesignHeight = 600;
    ASSERT_TRUE(OpenAndDraw(rig, record));
    EXPECT_EQ(rig.environment.Device().Width(), 1650);
    EXPECT_EQ(rig.environment.Device().Height(), 1050);
    const DesignScaling& scaling = rig.environment.Scaling();
    EXPECT_TRUE(scaling.needed);
    EXPECT_FLOAT_EQ(scaling.toDeviceX, 1650.0f / 800.0f);
    EXPECT_FLOAT_EQ(scaling.toDeviceY, 1.75f);
}

// The body is made and registered between BeginFrame and EndFrame. Its data points at the item as
// a SceneItem, and EndFrame's step moves it below y=10. The item's own position follows only after
// the next frame.
TEST_F(WindowedEnvironmentTest, PhysicsStepsBetweenFramesAndNodesFollowTheirBodies) {
    EnvironmentRig rig;
    EngineCreationParameters record = Record(9);
    record.Physics = true;
    ASSERT_TRUE(OpenAndDraw(rig, record));
    ASSERT_TRUE(rig.environment.PhysicsEnabled());
    PhysicsWorld& world = rig.environment.Physics();
    ASSERT_TRUE(world.Exists());
    std::vector<std::string> log;
    test::FakeSceneItem item("ball", log, rig.environment.Tables());
    rig.environment.BeginFrame();  // the world is idle between frames
    item.body = dBodyCreate(world.World());
    dBodySetPosition(item.body, 0, 10, 0);
    dBodySetData(item.body, static_cast<SceneItem*>(&item));
    rig.environment.Tables().Nodes().Add(&item);
    rig.environment.EndFrame();  // asks for a step and waits for it
    EXPECT_TRUE(rig.environment.Thread().PhysicsStepDone());
    EXPECT_LT(dBodyGetPosition(item.body)[1], 10.0);
    rig.environment.BeginFrame();
    rig.environment.EndFrame();
    EXPECT_LT(item.position.Y, 10.0f);
    // The item lives on the stack, so it is taken out of the node table before teardown.
    rig.environment.Tables().Nodes().Remove(&item);
    rig.environment.TeardownEnvironment();
}

// A real click through the display: press and release at a window-relative point.
TEST_F(WindowedEnvironmentTest, XdotoolClicksReachTheInputReceiver) {
    const struct {
        int32_t code;
        int protocol;
        bool heldAfterRelease;
    } cases[] = {{7, 0, false}, {7, 1, true}, {9, 0, false}, {3, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " protocol " + std::to_string(c.protocol));
        // The window sits at 100,100, so the click at screen 150,130 must arrive at window point
        // 50,30.
        EnvironmentRig rig("[Window Coords]=[100,100]\n");
        rig.protocol = c.protocol;
        ASSERT_TRUE(OpenAndDraw(rig, Record(c.code)));
        // Input from before the click is flushed, so the counts below see just this click.
        rig.environment.FlushInput();
        // Moving to 0,0 first makes the move to 150,130 a real motion even when the pointer
        // already rested there.
        ASSERT_EQ(std::system("xdotool mousemove 0 0 mousemove 150 130 click 1"), 0);
        InputReceiver& input = rig.input;
        ASSERT_TRUE(FramesUntil(rig.environment, [&] { return input.left.releaseCount == 1; }));
        EXPECT_EQ(input.left.pressCount, 1);
        EXPECT_EQ(input.left.pressX, 50);
        EXPECT_EQ(input.left.pressY, 30);
        EXPECT_EQ(input.x, 50);
        EXPECT_EQ(input.y, 30);
        EXPECT_TRUE(input.left.released);
        EXPECT_EQ(input.left.held, c.heldAfterRelease);
        // Clearing the edges resets pressed and released.
        rig.environment.ClearInputEdges();
        EXPECT_FALSE(input.left.pressed || input.left.released);
        rig.environment.TeardownEnvironment();
    }
}

// KeepWindow ignores "[Window Coords]=[112,80]".
TEST_F(WindowedEnvironmentTest, KeepWindowLeavesPlacementAlone) {
    EnvironmentRig rig("[Window Coords]=[112,80]\n");
    EngineCreationParameters record = Record(9);
    record.KeepWindow = true;
    ASSERT_TRUE(OpenAndDraw(rig, record));
    const auto placed = rig.environment.Device().WindowPosition();
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->left, 0);  // where the 3D library put it
    EXPECT_EQ(placed->top, 0);
}

}  // namespace
}  // namespace tavn
