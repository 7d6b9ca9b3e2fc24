/*
 * Implements the stopwatch and the countdown on whichever time base the clock offered at
 * construction. Set records a start and a due point. Expired compares the current reading with the
 * due point and re-arms from that reading while repeats remain. Elapsed measures from the start,
 * and Extend and Restart move the same pair of fields.
 */
#include "base/Timer.h"

namespace tavn {
namespace {

constexpr float kNeverPeriod = 999'999.875f;  // the float just below one million seconds

}  // namespace

Timer::Timer(const sys::TimeSource& clock) : clock_(&clock), frequency_(clock.PerformanceFrequency()) {
    // A zero frequency means the clock has no high-resolution counter; the mode chosen here holds
    // for the object's life, and the other pair of fields stays 0.
    if (frequency_ != 0) {
        startCount_ = dueCount_ = clock_->PerformanceCount();
    } else {
        startTick_ = dueTick_ = clock_->TickCount();
    }
}

int64_t Timer::CountsFor(float seconds) const {
    return static_cast<int64_t>(static_cast<double>(frequency_) * static_cast<double>(seconds));
}

void Timer::Set(float period, int32_t repeats, bool running) {
    if (period < 0) period = kNeverPeriod;
    if (frequency_ != 0) {
        startCount_ = clock_->PerformanceCount();
        // With a frequency of 10,000,000 and a period of 0.5, the due count lies 5,000,000 counts
        // after the start; in tick mode the same period is 500 ticks.
        dueCount_ = startCount_ + static_cast<uint64_t>(CountsFor(period));
    } else {
        startTick_ = clock_->TickCount();
        dueTick_ = startTick_ + static_cast<uint32_t>(period * 1000);
    }
    repeats_ = repeats;
    period_ = period;
    paused_ = !running;
}

void Timer::Extend(float seconds) {
    if (frequency_ != 0) {
        dueCount_ += static_cast<uint64_t>(CountsFor(seconds));
    } else {
        dueTick_ += static_cast<uint32_t>(static_cast<int64_t>(seconds * 1000));
    }
    period_ += seconds;
}

void Timer::Reset() {
    Set(0, 0, true);
    paused_ = false;
}

void Timer::Restart() { Set(period_, repeats_, true); }

bool Timer::Expired() {
    if (paused_) return false;
    bool expired = false;
    if (frequency_ != 0) {
        const uint64_t now = clock_->PerformanceCount();
        expired = now > dueCount_;
        // Re-arming counts from the current reading, so lateness in noticing expiry is not carried
        // into the next period. With repeats at 0 the due point stays behind, and every later call
        // returns true.
        if (expired && repeats_ != 0) dueCount_ = now + static_cast<uint64_t>(CountsFor(period_));
    } else {
        const uint32_t now = clock_->TickCount();
        expired = now > dueTick_;
        if (expired && repeats_ != 0) dueTick_ = now + static_cast<uint32_t>(period_ * 1000);
    }
    if (expired && repeats_ != 0) --repeats_;
    return expired;
}

float Timer::Elapsed() const {
    if (frequency_ != 0) {
        return static_cast<float>(static_cast<double>(clock_->PerformanceCount() - startCount_) /
                                  static_cast<double>(frequency_));
    }
    const uint32_t now = clock_->TickCount();
    return dueTick_ > now ? static_cast<float>(now - startTick_) / 1000.0f : 0.0f;
}

}  // namespace tavn
