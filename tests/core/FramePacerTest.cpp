#include "core/FramePacer.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

constexpr uint64_t kMillisecond = 1'000'000;

// A clock whose counter moves on one millisecond at every reading.
class SteppingClock final : public sys::TimeSource {
public:
    uint32_t TickCount() const override { return 0; }
    uint64_t PerformanceCount() const override {
        ++readings;
        return count += kMillisecond;
    }
    uint64_t PerformanceFrequency() const override { return 1'000'000'000; }
    sys::LocalTime LocalNow() const override { return {}; }

    mutable uint64_t count = 1'000'000'000;  // the counter
    mutable int readings = 0;                // how often it was read
};

TEST(FramePacerTest, CapHoldsFramesAFramePeriodApart) {
    for (int cap : {20, 25, 50}) {
        SteppingClock clock;
        FramePacer pacer(clock);
        pacer.SetCap(cap);
        pacer.HoldFrameRate();
        const uint64_t first = pacer.LastFrameStart();
        pacer.HoldFrameRate();
        EXPECT_EQ(pacer.LastFrameStart() - first, 1000 * kMillisecond / static_cast<uint64_t>(cap)) << cap;
    }
}

TEST(FramePacerTest, DefaultCapIs25AndCapZeroNeverWaits) {
    SteppingClock clock;
    FramePacer pacer(clock);
    EXPECT_EQ(pacer.Cap(), FramePacer::kDefaultCap);
    pacer.SetCap(0);
    for (int frame = 0; frame < 10; ++frame) pacer.HoldFrameRate();
    EXPECT_EQ(clock.readings, 0);
}

TEST(FramePacerTest, StatisticsFoldOncePerSecond) {
    SteppingClock clock;
    FramePacer pacer(clock);
    pacer.SetCap(20);
    int folds = 0;
    pacer.SetStatisticsListener([&](const FrameStatistics&) { ++folds; });
    for (int frame = 0; frame < 41; ++frame) pacer.HoldFrameRate();
    EXPECT_EQ(folds, 2);
    EXPECT_EQ(pacer.Statistics().current, 20);
    EXPECT_EQ(pacer.Statistics().best, 20);
    EXPECT_EQ(pacer.Statistics().total, 40);
    EXPECT_EQ(pacer.Statistics().seconds, 2);
}

TEST(FramePacerTest, AClockWithoutCounterNeverWaits) {
    test::FakeClock clock;
    clock.frequency = 0;
    FramePacer pacer(clock);
    pacer.SetCap(20);
    pacer.HoldFrameRate();
    pacer.HoldFrameRate();  // would spin for ever on a frozen counter
    EXPECT_EQ(pacer.Statistics().seconds, 0);
}

}  // namespace
}  // namespace tavn
