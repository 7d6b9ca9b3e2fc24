// The program's start-up step by step, from the process's start to the first frame a player sees:
// each step's time runs from the end of the step before. The steps are marked as they end by the
// code that runs them; once the start-up is over further marks are ignored, so code that runs
// again later (a device opened anew) adds nothing.
#pragma once

#include "sys/Clock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

class StartupTimes {
public:
    static constexpr size_t kMaxSteps = 48;  // marks beyond these are ignored; the last step counts

    // The first step, "start" (the program loader and the libraries), took secondsBefore and
    // ends now.
    StartupTimes(const sys::TimeSource& clock, double secondsBefore);

    void Mark(std::string_view step);  // the step that ends now
    // Ends the start-up with its last step; the report, one line: the total and each step's time
    // in milliseconds.
    std::string Finish(std::string_view lastStep);
    bool Finished() const { return finished_; }

private:
    void AddStep(std::string_view step);  // the step that ends now

    struct Step {
        std::string name;   // what was done
        double seconds = 0;  // how long it took
    };

    const sys::TimeSource& clock_;  // where time comes from
    uint64_t lastCount_ = 0;        // the clock's count at the end of the last step
    std::vector<Step> steps_;       // in order
    bool finished_ = false;         // the start-up is over
};

}  // namespace tavn
