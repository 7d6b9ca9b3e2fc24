// The frame-rate cap of end frame and the frame-rate statistics. The cap sleeps until shortly
// before the next frame is due and spends the rest yielding the processor between readings of the
// high-resolution counter: frames start within a fraction of a millisecond of their due time, and
// the wait leaves the processor to others. A cap of 0 disables pacing.
#pragma once

#include "sys/Clock.h"

#include <cstdint>
#include <functional>

namespace tavn {

struct FrameStatistics {
    int32_t current = 0;  // frames in the last full second
    int32_t best = 0;     // most frames in any second
    int32_t total = 0;    // frames counted over all full seconds
    int32_t seconds = 0;  // full seconds counted
};

class FramePacer {
public:
    static constexpr int32_t kDefaultCap = 25;  // frames per second until a game sets its own
    static constexpr uint64_t kSpinMicroseconds = 1000;  // the end of the wait spent spinning, not sleeping

    explicit FramePacer(const sys::TimeSource& clock);

    void SetCap(int32_t framesPerSecond) { cap_ = framesPerSecond; }
    int32_t Cap() const { return cap_; }
    // Waits until the next frame is due, folds the statistics once per second, and makes the next
    // frame due one frame period from now. Nothing when the cap is 0.
    void HoldFrameRate();
    uint64_t LastFrameStart() const { return lastFrameStart_; }  // counter value the last wait ended at
    const FrameStatistics& Statistics() const { return statistics_; }
    // Called each time the statistics are folded, to refresh the statistics text.
    void SetStatisticsListener(std::function<void(const FrameStatistics&)> listener) { listener_ = std::move(listener); }
    uint64_t Frequency() const { return frequency_; }

private:
    uint64_t WaitUntil(uint64_t due) const;  // the counter when it has reached the due count
    void FoldStatistics(uint64_t now);

    const sys::TimeSource& clock_;  // the high-resolution counter
    uint64_t frequency_;            // counts per second
    int32_t cap_ = kDefaultCap;     // frames per second; 0: no pacing
    uint64_t nextFrame_ = 0;        // earliest start of the next frame
    uint64_t lastFrameStart_ = 0;   // counter value at the end of the last wait
    uint64_t nextStatistics_ = 0;   // when the statistics are folded next
    int32_t framesThisSecond_ = 0;  // frames since the last fold
    FrameStatistics statistics_;    // the folded statistics
    std::function<void(const FrameStatistics&)> listener_;  // refreshes the statistics text
};

}  // namespace tavn
