/*
 * Checks the startup report that StartupTimes builds from a fake clock: each named step's
 * milliseconds since the mark before it, the total, marks after Finish being ignored, and the step
 * limit.
 */
#include "base/StartupTimes.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

TEST(StartupTimes, EachStepRunsFromTheEndOfTheOneBeforeAndTheReportAddsThemUp) {
    test::FakeClock clock;
    // The 0.25 s given at construction shows as "start 250"; the steps then read 100, 400 and 30
    // ms (30.4 rounded down), and 780 is their sum with the start.
    StartupTimes startup(clock, 0.25);
    clock.AdvanceSeconds(0.1);
    startup.Mark("window");
    clock.AdvanceSeconds(0.4);
    startup.Mark("media table");
    clock.AdvanceSeconds(0.0304);
    EXPECT_EQ(startup.Finish("first frame"), "started in 780 ms (start 250, window 100, media table 400, first frame 30)");
    EXPECT_TRUE(startup.Finished());
}

TEST(StartupTimes, MarksAfterTheStartUpAreIgnored) {
    test::FakeClock clock;
    StartupTimes startup(clock, 0);
    clock.AdvanceSeconds(0.5);
    const std::string report = startup.Finish("first frame");
    clock.AdvanceSeconds(2);
    // Once finished, a mark changes nothing and a second Finish returns the first report.
    startup.Mark("window");
    EXPECT_EQ(startup.Finish("again"), report);
}

TEST(StartupTimes, MarksBeyondTheLimitAreLeftOutButTheLastStepCountsTheirTime) {
    test::FakeClock clock;
    StartupTimes startup(clock, 0);
    // Twice kMaxSteps advances of 10 ms make the 960 ms total, so the expectation holds for
    // kMaxSteps of 48; the 49 advances not listed as their own steps are counted in "first frame
    // 490".
    for (size_t step = 0; step < 2 * StartupTimes::kMaxSteps; ++step) {
        clock.AdvanceSeconds(0.01);
        startup.Mark("device opened");
    }
    const std::string report = startup.Finish("first frame");
    EXPECT_TRUE(report.starts_with("started in 960 ms (")) << report;
    EXPECT_TRUE(report.ends_with(", device opened 10, first frame 490)")) << report;
}

}  // namespace
}  // namespace tavn
