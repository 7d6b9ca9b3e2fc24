/*
 * Tests the environment's worker thread in three areas: its start and stop cycle, its list of
 * function and argument tasks, and the physics step handoff. Tasks run on every pass until they
 * answer false, and then leave the list. The physics tests build a PhysicsWorld with ODE sphere
 * bodies whose data points back at a FakeSceneItem. That lets stepping, pose copying and collision
 * callbacks be checked on the item. The handoff is driven by a done flag: clearing it asks for one
 * step, which the thread or StepPhysicsWhenAsked performs before setting the flag again.
 */
#include "core/EnvironmentThread.h"
#include "core/PhysicsWorld.h"
#include "FakeFrameItems.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <atomic>
#include <thread>

namespace tavn {
namespace {

// calls is atomic because the worker increments it while the test thread reads it. keepFor is only
// set before Start.
struct TaskCounter {
    std::atomic<int> calls{0};  // times run
    int keepFor = 0;            // runs that answer true before the first false
};

// The argument must be a TaskCounter. The task answers true for its first keepFor calls and false
// after. For example, keepFor 2 answers true, true, false, so it runs three times in all.
bool CountedTask(void* argument) {
    auto* counter = static_cast<TaskCounter*>(argument);
    return ++counter->calls <= counter->keepFor;
}

// Yields until the condition holds; the thread's passes are 1 ms apart.
template <typename Condition>
void WaitUntil(Condition condition) {
    while (!condition()) std::this_thread::yield();
}

// Stop leaves the thread restartable. Calling Stop again when stopped is harmless, and a later
// Start runs it once more.
TEST(EnvironmentThreadTest, StartsAndStops) {
    EnvironmentThread thread;
    EXPECT_FALSE(thread.Running());
    ASSERT_TRUE(thread.Start(sys::SystemClock()));
    EXPECT_TRUE(thread.Running());
    thread.Stop();
    EXPECT_FALSE(thread.Running());
    thread.Stop();  // a second stop finds nothing to do
    ASSERT_TRUE(thread.Start(sys::SystemClock()));
    EXPECT_TRUE(thread.Running());
}

// A duplicate function and argument pair is refused, and so is a null function. once, with keepFor
// 0, answers false on its first call and runs once. thrice runs three times. Waiting for TaskCount
// to reach zero shows that both tasks left the list after answering false.
TEST(EnvironmentThreadTest, ATaskReturningFalseRunsOnceOthersUntilTheyDo) {
    TaskCounter once;
    TaskCounter thrice{0, 2};
    EnvironmentThread thread;
    EXPECT_TRUE(thread.AddTask({CountedTask, &once}));
    EXPECT_FALSE(thread.AddTask({CountedTask, &once}));
    EXPECT_TRUE(thread.AddTask({CountedTask, &thrice}));
    EXPECT_FALSE(thread.AddTask({nullptr, &once}));
    ASSERT_TRUE(thread.Start(sys::SystemClock()));
    WaitUntil([&] { return thread.TaskCount() == 0; });
    thread.Stop();
    EXPECT_EQ(once.calls.load(), 1);
    EXPECT_EQ(thrice.calls.load(), 3);
}

// forever keeps answering true. Once it has run at least twice it is removed while the thread
// runs, and a second removal finds nothing. After a restart, the call count equals the one taken
// right after Stop, so the task ran no more.
TEST(EnvironmentThreadTest, RemovedTaskRunsNoMore) {
    TaskCounter forever{0, 1 << 30};
    EnvironmentThread thread;
    thread.AddTask({CountedTask, &forever});
    ASSERT_TRUE(thread.Start(sys::SystemClock()));
    WaitUntil([&] { return forever.calls.load() >= 2; });
    EXPECT_TRUE(thread.RemoveTask({CountedTask, &forever}));
    thread.Stop();
    // Read after Stop, so any later increase could only come from the restarted thread.
    const int calls = forever.calls.load();
    EXPECT_FALSE(thread.RemoveTask({CountedTask, &forever}));
    ASSERT_TRUE(thread.Start(sys::SystemClock()));
    thread.Stop();
    EXPECT_EQ(forever.calls.load(), calls);
}

// The world is created in the constructor, so every test starts with an empty world and space.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { EXPECT_TRUE(world.Create()); }

    // Creates a body at (x, y, 0) with a sphere geom of radius 1 in the world's space. The body
    // and item are tied both ways: the body's data points at the item and item.body points at the
    // body.
    dBodyID Ball(test::FakeSceneItem& item, double x, double y) {
        dBodyID body = dBodyCreate(world.World());
        dBodySetPosition(body, x, y, 0);
        // The cast stores the SceneItem base pointer, which is the type the world reads back from
        // body data.
        dBodySetData(body, static_cast<SceneItem*>(&item));
        dGeomID geom = dCreateSphere(world.Space(), 1.0);
        dGeomSetBody(geom, body);
        item.body = body;
        return body;
    }

    std::vector<std::string> log;
    FrameTables tables;
    PhysicsWorld world;
};

// Physics is enabled and the world is set before Start. Clearing the done flag then asks the
// running thread for one step, and WaitForPhysicsStep returns with the flag set again and the
// thread idle. The ball starting at y 10 has fallen, and x is unchanged.
TEST_F(PhysicsTest, EndFrameHandOverStepsTheWorldOnTheThread) {
    test::FakeSceneItem item("ball", log, tables);
    Ball(item, 0, 10);
    EnvironmentThread thread;
    thread.SetPhysicsEnabled(true);
    thread.SetPhysicsWorld(&world);
    ASSERT_TRUE(thread.Start(sys::SystemClock()));
    thread.SetPhysicsStepDone(false);  // what end frame does to ask for a step
    thread.WaitForPhysicsStep();
    EXPECT_TRUE(thread.PhysicsStepDone());
    EXPECT_FALSE(thread.PhysicsBusy());
    world.MoveItemToBody(item);
    EXPECT_LT(item.position.Y, 10.0f);  // gravity pulled it down
    EXPECT_FLOAT_EQ(item.position.X, 0.0f);
    thread.Stop();
}

// Without a thread, StepPhysicsWhenAsked steps only when physics is enabled and the done flag is
// false. Disabled, or already done, the body stays at y 10. The one step taken sets the flag back
// to true.
TEST_F(PhysicsTest, StepWithoutThreadAndNothingWhenDisabledOrDone) {
    test::FakeSceneItem item("ball", log, tables);
    dBodyID body = Ball(item, 0, 10);
    EnvironmentThread thread;
    thread.SetPhysicsWorld(&world);
    thread.SetPhysicsEnabled(false);
    thread.SetPhysicsStepDone(false);
    thread.StepPhysicsWhenAsked();
    EXPECT_DOUBLE_EQ(dBodyGetPosition(body)[1], 10.0);
    thread.SetPhysicsEnabled(true);
    thread.SetPhysicsStepDone(true);
    thread.StepPhysicsWhenAsked();
    EXPECT_DOUBLE_EQ(dBodyGetPosition(body)[1], 10.0);
    thread.SetPhysicsStepDone(false);
    thread.StepPhysicsWhenAsked();
    EXPECT_LT(dBodyGetPosition(body)[1], 10.0);
    EXPECT_TRUE(thread.PhysicsStepDone());
}

// Spheres of radius 1 centred at x 0 and 1.5 overlap by 0.5, so one Step finds contact. Both items
// then receive the same nonzero number of callbacks.
TEST_F(PhysicsTest, TouchingBodiesCallBothCollisionCallbacks) {
    test::FakeSceneItem first("first", log, tables);
    test::FakeSceneItem second("second", log, tables);
    first.surface = {0.5f, 0.2f, 0.01f};
    Ball(first, 0, 0);
    Ball(second, 1.5, 0);
    world.Step();
    EXPECT_GT(first.collisions, 0);
    EXPECT_EQ(second.collisions, first.collisions);
}

// A quarter turn about the Y axis comes out as 90 degrees of Y rotation on the item. The position
// (1, 2, 0) is copied unchanged.
TEST_F(PhysicsTest, ItemTakesTheBodysRotationInDegrees) {
    test::FakeSceneItem item("turned", log, tables);
    dBodyID body = Ball(item, 1, 2);
    dMatrix3 rotation;
    dRFromAxisAndAngle(rotation, 0, 1, 0, M_PI / 2);
    dBodySetRotation(body, rotation);
    world.MoveItemToBody(item);
    EXPECT_NEAR(item.rotation.Y, 90.0f, 0.01f);
    EXPECT_NEAR(item.position.Z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(item.position.Y, 2.0f);
}

}  // namespace
}  // namespace tavn
