#include "sys/Clock.h"

#include <cerrno>
#include <ctime>

namespace tavn::sys {
namespace {

constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

uint64_t ReadNanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

class HostClock final : public TimeSource {
public:
    uint32_t TickCount() const override {
        return static_cast<uint32_t>(ReadNanoseconds(CLOCK_BOOTTIME) / 1'000'000);
    }
    uint64_t PerformanceCount() const override { return ReadNanoseconds(CLOCK_MONOTONIC); }
    uint64_t PerformanceFrequency() const override { return kNanosecondsPerSecond; }
    void SleepUntil(uint64_t dueCount) const override {
        const timespec due{static_cast<time_t>(dueCount / kNanosecondsPerSecond),
                           static_cast<long>(dueCount % kNanosecondsPerSecond)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
        }
    }
    LocalTime LocalNow() const override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        return LocalTime{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                         static_cast<uint16_t>(local.tm_wday),        static_cast<uint16_t>(local.tm_mday),
                         static_cast<uint16_t>(local.tm_hour),        static_cast<uint16_t>(local.tm_min),
                         static_cast<uint16_t>(local.tm_sec),         static_cast<uint16_t>(now.tv_nsec / 1'000'000)};
    }
};

}  // namespace

const TimeSource& SystemClock() {
    static const HostClock clock;
    return clock;
}

}  // namespace tavn::sys
