/*
 * Checks Timer against a fake clock in two modes, clock frequency 1e9 and 0, both as a countdown
 * that expires, repeats, pauses, extends and restarts and as a stopwatch. Set takes a period in
 * seconds, a repeat count and whether the timer runs at once, and Expired is polled after each
 * clock step.
 */
#include "base/Timer.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

using test::FakeClock;

class TimerTest : public ::testing::TestWithParam<uint64_t> {
protected:
    // The frequency is set before each test constructs its Timer, so a whole test runs in one
    // mode.
    TimerTest() { clock.frequency = GetParam(); }
    FakeClock clock;
};

TEST_P(TimerTest, CountdownExpiresAtItsPeriodAndStaysExpired) {
    Timer timer(clock);
    // A 2.5 s countdown is not due at 2.4 s, is due at 2.6 s, and still reads expired 10 s later.
    timer.Set(2.5f, 0, true);
    clock.AdvanceSeconds(2.4);
    EXPECT_FALSE(timer.Expired());
    clock.AdvanceSeconds(0.2);
    EXPECT_TRUE(timer.Expired());
    clock.AdvanceSeconds(10);
    EXPECT_TRUE(timer.Expired());
}

TEST_P(TimerTest, RepeatsReArmTheCountdown) {
    Timer timer(clock);
    timer.Set(1.0f, 2, true);
    std::vector<bool> seen;
    // The re-arm counts from the check that saw the expiry, not from the 1.0 s due time, which is
    // why the second expiry is seen only at 2.4 s.
    for (int step = 1; step <= 10; ++step) {  // 0.4-second steps
        clock.AdvanceSeconds(0.4);
        seen.push_back(timer.Expired());
    }
    // Expiries at 1.2 s and 2.4 s re-arm from then; the third, at 3.6 s, stays expired.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, false, true, false, false, true, true}));
}

TEST_P(TimerTest, PausedNeverExpiresUntilReset) {
    Timer timer(clock);
    // Passing false leaves the timer paused; Reset then starts the countdown from that moment.
    timer.Set(1.0f, 0, false);
    clock.AdvanceSeconds(100);
    EXPECT_FALSE(timer.Expired());
    timer.Reset();
    clock.AdvanceSeconds(0.01);
    EXPECT_TRUE(timer.Expired());
}

TEST_P(TimerTest, NegativePeriodDoesNotExpireInPractice) {
    Timer timer(clock);
    timer.Set(-1.0f, 0, true);
    clock.AdvanceSeconds(3 * 24 * 3600);
    EXPECT_FALSE(timer.Expired());
}

TEST_P(TimerTest, ExtendPushesTheDueTimeAndLengthensThePeriod) {
    Timer timer(clock);
    // Extending by 5 s makes the period 15 s from the Set, so at 14.9 s the timer is not due and
    // at 15.1 s it is.
    timer.Set(10.0f, 0, true);
    clock.AdvanceSeconds(3);
    timer.Extend(5.0f);
    EXPECT_FLOAT_EQ(timer.Period(), 15.0f);
    clock.AdvanceSeconds(11.9);
    EXPECT_FALSE(timer.Expired());
    clock.AdvanceSeconds(0.2);
    EXPECT_TRUE(timer.Expired());
}

// A paused round clock told its state, then started again later: its ticks come a period apart
// from the restart and count its repeats down; a countdown that never runs out still never does.
TEST_P(TimerTest, RestartRunsAPausedTimerWithItsOwnPeriodAndRepeats) {
    Timer clockTimer(clock);
    clockTimer.Set(0.6f, 75, false);
    EXPECT_TRUE(clockTimer.Paused());
    EXPECT_FLOAT_EQ(clockTimer.Period(), 0.6f);
    EXPECT_EQ(clockTimer.RemainingRepeats(), 75);
    clock.AdvanceSeconds(10);
    // Restart counts from the 10 s mark, not from Set: the timer is due 0.6 s later, seen at the
    // 0.7 s check, re-armed there and seen again at 1.4 s, and each expiry takes one repeat.
    clockTimer.Restart();
    EXPECT_FALSE(clockTimer.Paused());
    EXPECT_FLOAT_EQ(clockTimer.Period(), 0.6f);
    std::vector<int32_t> remaining;
    for (int step = 0; step < 4; ++step) {  // 0.35-second steps: ticks at 0.7 s and 1.4 s
        clock.AdvanceSeconds(0.35);
        if (clockTimer.Expired()) remaining.push_back(clockTimer.RemainingRepeats());
    }
    EXPECT_EQ(remaining, (std::vector<int32_t>{74, 73}));

    Timer never(clock);
    never.Set(-1.0f, 2, false);
    never.Restart();
    clock.AdvanceSeconds(3 * 24 * 3600);
    EXPECT_FALSE(never.Expired());
    EXPECT_EQ(never.RemainingRepeats(), 2);
}

INSTANTIATE_TEST_SUITE_P(CounterAndTickModes, TimerTest, ::testing::Values(uint64_t{1'000'000'000}, uint64_t{0}));

TEST(Timer, StopwatchMeasuresSecondsSinceTheLastStart) {
    FakeClock clock;
    Timer stopwatch(clock);
    clock.AdvanceSeconds(42.75);
    // Without a Set the stopwatch counts from construction; Set starts it again.
    EXPECT_FLOAT_EQ(stopwatch.Elapsed(), 42.75f);
    stopwatch.Set(0, 0, true);
    clock.AdvanceSeconds(1.5);
    EXPECT_FLOAT_EQ(stopwatch.Elapsed(), 1.5f);
}

TEST(Timer, TickModeStopwatchReadsZeroOnceTheCountdownIsDue) {
    FakeClock clock;
    clock.frequency = 0;
    Timer timer(clock);
    timer.Set(5.0f, 0, true);
    clock.AdvanceSeconds(2);
    // In tick mode Elapsed reads 2 s while the 5 s countdown runs, and 0 once it is due at 6 s.
    EXPECT_FLOAT_EQ(timer.Elapsed(), 2.0f);
    clock.AdvanceSeconds(4);
    EXPECT_FLOAT_EQ(timer.Elapsed(), 0.0f);
}

}  // namespace
}  // namespace tavn
