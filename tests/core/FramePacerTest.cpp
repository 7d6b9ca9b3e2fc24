#include "core/FramePacer.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
    void SleepUntil(uint64_t dueCount) const override {
        sleeps.push_back(dueCount);
        count = std::max(count, dueCount);
    }

    mutable uint64_t count = 1'000'000'000;  // the counter
    mutable int readings = 0;                // how often it was read
    mutable std::vector<uint64_t> sleeps;    // the due counts slept until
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

// The wait sleeps until its last millisecond and spins only through that, so a frame still starts
// on time; a frame whose work left less than that spins, and a late frame starts at once.
TEST(FramePacerTest, WaitSleepsThroughAllButItsLastMillisecond) {
    constexpr uint64_t kPeriod = 50 * kMillisecond;  // at a cap of 20
    const struct {
        uint64_t work;         // counts the frame's work took
        bool sleeps;           // the wait slept
        uint64_t startsAfter;  // counts from the first frame start to the second
    } cases[] = {
        {0, true, kPeriod},
        {47 * kMillisecond, true, kPeriod},
        {48 * kMillisecond, false, kPeriod},
        {80 * kMillisecond, false, 81 * kMillisecond},
    };
    for (const auto& c : cases) {
        SteppingClock clock;
        FramePacer pacer(clock);
        pacer.SetCap(20);
        pacer.HoldFrameRate();
        const uint64_t first = pacer.LastFrameStart();
        clock.count += c.work;
        clock.readings = 0;
        pacer.HoldFrameRate();
        EXPECT_EQ(pacer.LastFrameStart() - first, c.startsAfter) << c.work;
        if (c.sleeps) {
            EXPECT_EQ(clock.sleeps, std::vector<uint64_t>{first + kPeriod - FramePacer::kSpinMicroseconds * 1000}) << c.work;
            EXPECT_EQ(clock.readings, 2) << c.work;
        } else {
            EXPECT_TRUE(clock.sleeps.empty()) << c.work;
        }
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
