// The environment thread that runs beside the main thread while a device is open: each pass it
// takes the physics step that end frame asked for, runs the task table, and sleeps 1 ms.
//
// The two threads share only the control flags and the physics hand-over flags (atomics) and the
// task table (under a mutex, never held while a task runs). End frame asks for a step by clearing
// the step-done flag and waits until the thread sets it again, so the world is never read while
// it is stepped.
#pragma once

#include "core/FixedTable.h"
#include "sys/Clock.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tavn {

class PhysicsWorld;

// A function the thread calls with its argument on every pass until it returns false.
struct EnvironmentTask {
    bool (*function)(void* argument) = nullptr;  // the task
    void* argument = nullptr;                    // its argument

    bool operator==(const EnvironmentTask&) const = default;
};

class EnvironmentThread {
public:
    static constexpr uint32_t kStartTimeoutMs = 5000;  // the thread must be up within this

    EnvironmentThread() = default;
    ~EnvironmentThread() { Stop(); }
    EnvironmentThread(const EnvironmentThread&) = delete;
    EnvironmentThread& operator=(const EnvironmentThread&) = delete;

    // Starts the thread and waits until it runs; false when it did not start within
    // kStartTimeoutMs on the clock's tick.
    bool Start(const sys::TimeSource& clock);
    void Stop();  // asks the thread to end and waits for it
    bool Running() const { return running_.load(); }

    bool AddTask(const EnvironmentTask& task);     // false when present or the table is full
    bool RemoveTask(const EnvironmentTask& task);  // false when absent
    int TaskCount() const;

    void SetPhysicsWorld(PhysicsWorld* physics);  // the world to step, or none; while stopped only
    void SetPhysicsEnabled(bool enabled) { physicsEnabled_.store(enabled); }
    bool PhysicsEnabled() const { return physicsEnabled_.load(); }
    bool PhysicsBusy() const { return physicsBusy_.load(); }
    void SetPhysicsStepDone(bool done) { physicsStepDone_.store(done); }
    bool PhysicsStepDone() const { return physicsStepDone_.load(); }
    void WaitForPhysicsStep() const;  // yields until the thread has taken the step asked for

    // Takes the physics step end frame asked for, when physics is on and the world exists. End
    // frame calls it itself when no thread runs.
    void StepPhysicsWhenAsked();

private:
    void Run();
    void RunTasks();

    std::thread thread_;                      // the environment thread, while it exists
    PhysicsWorld* physics_ = nullptr;         // the world it steps, or none
    std::atomic<bool> starting_{false};       // set by Start, cleared by the thread once up
    std::atomic<bool> running_{false};        // written by the thread
    std::atomic<bool> stop_{false};           // written by the main thread
    std::atomic<bool> physicsEnabled_{false}; // step the world when asked
    std::atomic<bool> physicsBusy_{false};    // the thread is stepping
    std::atomic<bool> physicsStepDone_{true}; // cleared to ask for a step, set when taken
    mutable std::mutex tasksMutex_;           // guards the task table
    FixedTable<EnvironmentTask> tasks_;       // the task table
};

}  // namespace tavn
