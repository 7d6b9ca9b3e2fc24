// Clocks of the host: the wrapping millisecond tick, the high-resolution counter and local time.
// Everything that keeps time reads a TimeSource, and waits on it, so that tests can drive time by
// hand.
#pragma once

#include <cstdint>
#include <optional>

namespace tavn::sys {

// A calendar time as the persistent files record it: eight 16-bit fields.
struct LocalTime {
    uint16_t year = 0;         // full year, e.g. 2011
    uint16_t month = 0;        // 1..12
    uint16_t dayOfWeek = 0;    // 0 = Sunday
    uint16_t day = 0;          // 1..31
    uint16_t hour = 0;         // 0..23
    uint16_t minute = 0;       // 0..59
    uint16_t second = 0;       // 0..59
    uint16_t millisecond = 0;  // 0..999
};

// Where time comes from.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual uint32_t TickCount() const = 0;             // ms since system start, wraps at 2^32
    virtual uint64_t PerformanceCount() const = 0;      // high-resolution count
    virtual uint64_t PerformanceFrequency() const = 0;  // counts per second; 0: no counter
    virtual LocalTime LocalNow() const = 0;             // local wall-clock time
    // Sleeps until the high-resolution count reaches the due count, give or take the scheduler's
    // wake-up; at once when it has. A clock driven by hand moves itself on to it instead.
    virtual void SleepUntil(uint64_t dueCount) const = 0;
};

// The host's clocks: uptime (CLOCK_BOOTTIME) for ticks, CLOCK_MONOTONIC in ns for the counter and
// its sleeps.
const TimeSource& SystemClock();

// Seconds since this process was started, to the kernel's tick of 10 ms: the time the program
// loader and the libraries took before the first clock reading of the program. None when the
// host does not tell.
std::optional<double> SecondsSinceProcessStart();

}  // namespace tavn::sys
