/*
 * Runs a worker pass in a loop on its own thread, with the owner and the thread handing over only
 * through the atomic flags. Start stops any earlier thread first, then resets the flags the new
 * thread reads.
 */
#include "scene/LightWorkerThread.h"

#include <system_error>

namespace tavn {

bool LightWorkerThread::Start(const sys::TimeSource& clock, std::function<void()> pass, std::chrono::milliseconds pause) {
    Stop();
    pass_ = std::move(pass);
    pause_ = pause;
    stop_.store(false);
    passes_.store(0);
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    const uint32_t started = clock.TickCount();
    while (!running_.load()) {
        // Unsigned subtraction keeps the elapsed time right across the tick's wrap.
        if (clock.TickCount() - started > kStartTimeoutMs) return false;
        std::this_thread::yield();
    }
    return true;
}

void LightWorkerThread::Stop() {
    if (!thread_.joinable()) return;
    stop_.store(true);
    thread_.join();
}

void LightWorkerThread::Run() {
    // Set before the first pass, so Start stops waiting as soon as the loop begins.
    running_.store(true);
    while (!stop_.load()) {
        pass_();
        passes_.fetch_add(1);
        if (pause_.count() > 0) {
            std::this_thread::sleep_for(pause_);
        } else {
            std::this_thread::yield();
        }
    }
    running_.store(false);
}

}  // namespace tavn
