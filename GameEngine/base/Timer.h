// The engine's one time-keeping object: a stopwatch (seconds since the last start) and a
// countdown (has the period run out, re-arming itself a number of times). It counts on the
// high-resolution counter, or on the millisecond tick when the clock has no counter.
// Constant time and allocation-free; belongs to one thread.
#pragma once

#include "sys/Clock.h"

#include <cstdint>

namespace tavn {

class Timer {
public:
    // A started stopwatch with period 0, no repeats, not paused.
    explicit Timer(const sys::TimeSource& clock = sys::SystemClock());

    // Restarts stopwatch and countdown; a negative period never runs out in practice.
    void Set(float period, int32_t repeats, bool running);
    void Extend(float seconds);  // pushes the due time out and lengthens the period
    void Reset();                // Set(0, 0) and counting
    bool Expired();              // true once the period has run out; re-arms while repeats remain
    void Restart();              // Set again with its own period and remaining repeats, running
    float Elapsed() const;       // seconds since the last start
    float Period() const { return period_; }
    int32_t RemainingRepeats() const { return repeats_; }  // how many more times it re-arms
    bool Paused() const { return paused_; }

private:
    int64_t CountsFor(float seconds) const;

    const sys::TimeSource* clock_;  // where time comes from
    uint64_t frequency_;            // counts per second; 0 in tick mode
    uint64_t dueCount_ = 0;         // count at which the period runs out
    uint64_t startCount_ = 0;       // count at the last start
    uint32_t dueTick_ = 0;          // tick mode: tick at which the period runs out
    uint32_t startTick_ = 0;        // tick mode: tick at the last start
    int32_t repeats_ = 0;           // how many more times the countdown re-arms
    float period_ = 0;              // countdown length, seconds
    bool paused_ = false;           // a paused countdown never expires
};

}  // namespace tavn
