// A clock for tests that run whole screens: the test sets it while other threads (the light
// workers) read it, the frame-rate cap's sleeps move it on, and every reading of the counter
// moves it on by a microsecond, so that the cap's short spin at the end of each wait comes to an
// end.
#pragma once

#include "sys/Clock.h"

#include <atomic>
#include <cstdint>

namespace wyndale::test {

class ScreenClock final : public tavn::sys::TimeSource {
public:
    uint32_t TickCount() const override { return static_cast<uint32_t>(micros.load() / 1000); }
    uint64_t PerformanceCount() const override { return ++micros; }
    uint64_t PerformanceFrequency() const override { return 1'000'000; }
    tavn::sys::LocalTime LocalNow() const override { return {2011, 3, 1, 7, 10, 4, 5, 0}; }
    void SleepUntil(uint64_t dueCount) const override { MoveOnTo(dueCount); }
    void MoveOnTo(uint64_t count) const {
        uint64_t now = micros.load();
        while (now < count && !micros.compare_exchange_weak(now, count)) {
        }
    }

    mutable std::atomic<uint64_t> micros{1'000'000'000};  // the counter, in microseconds
};

}  // namespace wyndale::test
