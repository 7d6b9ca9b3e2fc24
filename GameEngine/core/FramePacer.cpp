/*
 * Paces end frame to the cap and counts frames per second. HoldFrameRate waits for the due count,
 * folds the statistics when a second has passed, and then makes the next frame due one period
 * after the wait ended.
 */
#include "core/FramePacer.h"

#include <algorithm>
#include <thread>

namespace tavn {

FramePacer::FramePacer(const sys::TimeSource& clock) : clock_(clock), frequency_(clock.PerformanceFrequency()) {}

void FramePacer::HoldFrameRate() {
    if (cap_ <= 0 || frequency_ == 0) return;
    const uint64_t now = WaitUntil(nextFrame_);
    lastFrameStart_ = now;
    if (now >= nextStatistics_) FoldStatistics(now);
    ++framesThisSecond_;
    // For example, a frequency of 10,000,000 and a cap of 25 give a period of 400,000 counts. The
    // period is measured from now rather than from the due count.
    nextFrame_ = now + frequency_ / static_cast<uint64_t>(cap_);
}

// A sleep's wake-up may come late by a scheduler slice; the short spin after it does not.
uint64_t FramePacer::WaitUntil(uint64_t due) const {
    // At 10,000,000 counts per second this spin is 10,000 counts, or 1 ms.
    const uint64_t spin = frequency_ * kSpinMicroseconds / 1'000'000;
    uint64_t now = clock_.PerformanceCount();
    if (now + spin < due) {
        clock_.SleepUntil(due - spin);
        now = clock_.PerformanceCount();
    }
    while (now < due) {
        std::this_thread::yield();
        now = clock_.PerformanceCount();
    }
    return now;
}

void FramePacer::FoldStatistics(uint64_t now) {
    // On the first call nextStatistics_ is still 0, so the call only starts the first second and
    // reports nothing.
    if (nextStatistics_ != 0) {
        statistics_.current = framesThisSecond_;
        statistics_.best = std::max(statistics_.best, framesThisSecond_);
        statistics_.total += framesThisSecond_;
        ++statistics_.seconds;
        if (listener_) listener_(statistics_);
    }
    framesThisSecond_ = 0;
    nextStatistics_ = now + frequency_;
}

}  // namespace tavn
