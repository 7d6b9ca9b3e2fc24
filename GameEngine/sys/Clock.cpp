/*
 * Linux clocks for TimeSource. Ticks come from CLOCK_BOOTTIME, the counter and its sleeps from
 * CLOCK_MONOTONIC in nanoseconds, and local time from CLOCK_REALTIME. The process's age comes from
 * /proc/self/stat together with the kernel's clock-tick rate.
 */
#include "sys/Clock.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <fstream>
#include <string>

namespace tavn::sys {
namespace {

constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int kStartTimeField = 22;  // of /proc/<pid>/stat: the start in clock ticks since boot

uint64_t ReadNanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

class HostClock final : public TimeSource {
public:
    uint32_t TickCount() const override {
        // Milliseconds of uptime cut to 32 bits, so the tick wraps after 2^32 ms, about 49.7 days.
        return static_cast<uint32_t>(ReadNanoseconds(CLOCK_BOOTTIME) / 1'000'000);
    }
    uint64_t PerformanceCount() const override { return ReadNanoseconds(CLOCK_MONOTONIC); }
    uint64_t PerformanceFrequency() const override { return kNanosecondsPerSecond; }
    void SleepUntil(uint64_t dueCount) const override {
        const timespec due{static_cast<time_t>(dueCount / kNanosecondsPerSecond),
                           static_cast<long>(dueCount % kNanosecondsPerSecond)};
        // clock_nanosleep returns the error number itself rather than setting errno. A signal
        // (EINTR) restarts the sleep to the same absolute time; any other result ends it.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
        }
    }
    LocalTime LocalNow() const override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        // struct tm counts years from 1900 and months from 0, so both are shifted to the LocalTime
        // ranges.
        return LocalTime{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                         static_cast<uint16_t>(local.tm_wday),        static_cast<uint16_t>(local.tm_mday),
                         static_cast<uint16_t>(local.tm_hour),        static_cast<uint16_t>(local.tm_min),
                         static_cast<uint16_t>(local.tm_sec),         static_cast<uint16_t>(now.tv_nsec / 1'000'000)};
    }
};

// The process's start in clock ticks since boot. The fields after the command name (field 2, in
// parentheses, which may hold blanks and parentheses itself) are separated by single blanks.
std::optional<uint64_t> ProcessStartTicks() {
    std::ifstream stat("/proc/self/stat");
    std::string text;
    if (!std::getline(stat, text)) return std::nullopt;
    // Searching back for the last ')' steps over a command name that holds parentheses or blanks.
    size_t position = text.rfind(')');
    // Each turn moves to the next blank; the twenty turns, for fields 2 to 21, land on the blank
    // before field 22.
    for (int field = 2; field < kStartTimeField && position != std::string::npos; ++field) {
        position = text.find(' ', position + 1);
    }
    if (position == std::string::npos) return std::nullopt;
    uint64_t ticks = 0;
    const char* first = text.data() + position + 1;
    // from_chars stops at the blank after the field; no digits there gives none.
    if (std::from_chars(first, text.data() + text.size(), ticks).ec != std::errc{}) return std::nullopt;
    return ticks;
}

}  // namespace

const TimeSource& SystemClock() {
    static const HostClock clock;
    return clock;
}

std::optional<double> SecondsSinceProcessStart() {
    const std::optional<uint64_t> ticks = ProcessStartTicks();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ticks || ticksPerSecond <= 0) return std::nullopt;
    const double now = static_cast<double>(ReadNanoseconds(CLOCK_BOOTTIME)) / kNanosecondsPerSecond;
    // Seconds of uptime now minus the start. At 100 ticks a second, a start at 2500 ticks and an
    // uptime of 30.2 s give 5.2 s.
    return now - static_cast<double>(*ticks) / static_cast<double>(ticksPerSecond);
}

}  // namespace tavn::sys
