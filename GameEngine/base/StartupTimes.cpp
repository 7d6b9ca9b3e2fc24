/*
 * Times start-up steps against the performance counter: each step runs from the count saved at the
 * end of the step before.
 */
#include "base/StartupTimes.h"

#include <cmath>

namespace tavn {

StartupTimes::StartupTimes(const sys::TimeSource& clock, double secondsBefore)
    : clock_(clock), lastCount_(clock.PerformanceCount()) {
    steps_.push_back({"start", secondsBefore});
}

void StartupTimes::Mark(std::string_view step) {
    // Once kMaxSteps entries exist further marks are dropped, but Finish still adds its last step.
    if (!finished_ && steps_.size() < kMaxSteps) AddStep(step);
}

std::string StartupTimes::Finish(std::string_view lastStep) {
    if (!finished_) AddStep(lastStep);
    finished_ = true;
    double total = 0;
    std::string steps;
    for (const Step& step : steps_) {
        total += step.seconds;
        // Milliseconds are rounded: 0.0124 s shows as 12.
        steps += (steps.empty() ? "" : ", ") + step.name + " " + std::to_string(std::lround(step.seconds * 1000));
    }
    return "started in " + std::to_string(std::lround(total * 1000)) + " ms (" + steps + ")";
}

void StartupTimes::AddStep(std::string_view step) {
    const uint64_t now = clock_.PerformanceCount();
    const uint64_t frequency = clock_.PerformanceFrequency();
    // A zero frequency records the step as taking no time.
    const double seconds = frequency == 0 ? 0 : static_cast<double>(now - lastCount_) / static_cast<double>(frequency);
    steps_.push_back({std::string(step), seconds});
    lastCount_ = now;
}

}  // namespace tavn
