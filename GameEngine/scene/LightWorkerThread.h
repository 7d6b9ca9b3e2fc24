// The thread a light worker runs beside the main thread: it calls the worker's pass over and over,
// pausing between passes, until it is stopped. Starting waits until the thread reports running;
// stopping waits until it has ended, so the worker's records are never freed under a running pass.
#pragma once

#include "sys/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace tavn {

class LightWorkerThread {
public:
    static constexpr uint32_t kStartTimeoutMs = 5000;  // the thread should be up within this

    LightWorkerThread() = default;
    ~LightWorkerThread() { Stop(); }
    LightWorkerThread(const LightWorkerThread&) = delete;
    LightWorkerThread& operator=(const LightWorkerThread&) = delete;

    // Starts the thread and waits, yielding, until it runs or kStartTimeoutMs pass on the clock's
    // tick; false when it could not be made or has not reported by then (it may still come up).
    bool Start(const sys::TimeSource& clock, std::function<void()> pass, std::chrono::milliseconds pause);
    void Stop();  // asks the thread to end and waits for it
    bool Running() const { return running_.load(); }
    uint64_t Passes() const { return passes_.load(); }  // passes completed since the start

private:
    void Run();

    std::thread thread_;                 // the thread, while it exists
    std::function<void()> pass_;         // the worker's pass
    std::chrono::milliseconds pause_{};  // rest between passes; 0 only yields
    std::atomic<bool> running_{false};   // written by the thread
    std::atomic<bool> stop_{false};      // written by the owner
    std::atomic<uint64_t> passes_{0};    // written by the thread
};

}  // namespace tavn
