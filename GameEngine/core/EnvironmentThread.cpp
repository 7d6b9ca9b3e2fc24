/*
 * Runs the environment thread's life cycle and its passes. Start launches Run and yields until the
 * thread clears the starting flag. Stop raises stop_ and joins. Each pass of Run takes a requested
 * physics step, then calls the tasks, then pauses 1 ms. The tasks are copied out under the mutex
 * and called without it, so a task may add or remove tasks, itself included, without deadlocking.
 */
#include "core/EnvironmentThread.h"

#include "core/PhysicsWorld.h"

#include <array>
#include <chrono>

namespace tavn {
namespace {

constexpr auto kPassPause = std::chrono::milliseconds(1);

}  // namespace

void EnvironmentThread::SetPhysicsWorld(PhysicsWorld* physics) {
    // While a thread exists the call is ignored, because Run decides only at its start whether to
    // prepare and later release the physics thread state.
    if (!thread_.joinable()) physics_ = physics;
}

bool EnvironmentThread::Start(const sys::TimeSource& clock) {
    // Any earlier thread is stopped and joined first, so the assignment below never replaces a
    // joinable std::thread, which would terminate the process.
    Stop();
    stop_.store(false);
    running_.store(false);
    starting_.store(true);
    thread_ = std::thread([this] { Run(); });
    const uint32_t started = clock.TickCount();
    while (starting_.load()) {
        // The subtraction is unsigned, so the timeout still holds when the tick count wraps
        // between the two readings.
        if (clock.TickCount() - started > kStartTimeoutMs) {
            Stop();
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

void EnvironmentThread::Stop() {
    if (!thread_.joinable()) return;
    stop_.store(true);
    thread_.join();
}

void EnvironmentThread::Run() {
    if (physics_ != nullptr) PhysicsWorld::PrepareThread();
    running_.store(true);
    starting_.store(false);
    while (!stop_.load()) {
        StepPhysicsWhenAsked();
        RunTasks();
        std::this_thread::sleep_for(kPassPause);
    }
    if (physics_ != nullptr) PhysicsWorld::ReleaseThread();
    running_.store(false);
}

void EnvironmentThread::StepPhysicsWhenAsked() {
    // A step is taken only after end frame has cleared the step-done flag. Done is set last, after
    // busy is cleared, and that releases WaitForPhysicsStep.
    if (!physicsEnabled_.load() || physicsStepDone_.load() || physics_ == nullptr || !physics_->Exists()) return;
    physicsBusy_.store(true);
    physics_->Step();
    physicsBusy_.store(false);
    physicsStepDone_.store(true);
}

// Also returns once the thread is no longer running, so end frame never waits on a thread that
// cannot take the step.
void EnvironmentThread::WaitForPhysicsStep() const {
    while (!physicsStepDone_.load() && running_.load()) std::this_thread::yield();
}

void EnvironmentThread::RunTasks() {
    // The pass works on a snapshot: a task added during the pass first runs on the next pass.
    std::array<EnvironmentTask, FixedTable<EnvironmentTask>::kSlots> pass;
    int count = 0;
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.ForEach([&](const EnvironmentTask& task, const auto&) { pass[static_cast<size_t>(count++)] = task; });
    }
    for (int i = 0; i < count; ++i) {
        const EnvironmentTask& task = pass[static_cast<size_t>(i)];
        // A task that returns false is removed under the lock. If it already removed itself,
        // Remove simply returns false.
        if (task.function(task.argument)) continue;
        std::lock_guard lock(tasksMutex_);
        tasks_.Remove(task);
    }
}

bool EnvironmentThread::AddTask(const EnvironmentTask& task) {
    if (task.function == nullptr) return false;
    std::lock_guard lock(tasksMutex_);
    return tasks_.Add(task);
}

bool EnvironmentThread::RemoveTask(const EnvironmentTask& task) {
    std::lock_guard lock(tasksMutex_);
    return tasks_.Remove(task);
}

int EnvironmentThread::TaskCount() const {
    std::lock_guard lock(tasksMutex_);
    return tasks_.Count();
}

}  // namespace tavn
