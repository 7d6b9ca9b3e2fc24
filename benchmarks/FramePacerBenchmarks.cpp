// The frame-rate cap at the game's 20 frames per second, with no work of the frame's own and with
// the 6 ms of a game-like frame: how late each frame starts against its due time (the pacing; a
// negative figure is a frame started early) and the processor time of one capped frame on the
// frame's thread, its work included. Needs no display:
//
//   build/benchmarks/wyndale-benchmarks --benchmark_filter=CappedFrame

#include "core/FramePacer.h"
#include "sys/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

constexpr int32_t kGameCap = 20;

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Keeps the processor busy for the time, as a frame's own work would.
void WorkFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) benchmark::ClobberMemory();
}

void CappedFrame(benchmark::State& state) {
    const std::chrono::milliseconds work(state.range(0));
    tavn::FramePacer pacer(tavn::sys::SystemClock());
    pacer.SetCap(kGameCap);
    const auto period = static_cast<int64_t>(pacer.Frequency() / kGameCap);
    const double countsPerMicrosecond = static_cast<double>(pacer.Frequency()) / 1e6;
    std::vector<double> lateness;  // microseconds after the due time, per frame
    lateness.reserve(static_cast<size_t>(state.max_iterations));
    pacer.HoldFrameRate();
    const double cpuBefore = ThreadCpuMilliseconds();
    for (auto _ : state) {
        WorkFor(work);
        const int64_t due = static_cast<int64_t>(pacer.LastFrameStart()) + period;
        pacer.HoldFrameRate();
        lateness.push_back(static_cast<double>(static_cast<int64_t>(pacer.LastFrameStart()) - due) / countsPerMicrosecond);
    }
    const double frames = static_cast<double>(lateness.size());
    state.counters["cpu_ms_per_frame"] = (ThreadCpuMilliseconds() - cpuBefore) / frames;
    std::sort(lateness.begin(), lateness.end());
    state.counters["late_min_us"] = lateness.front();
    state.counters["late_mean_us"] = std::accumulate(lateness.begin(), lateness.end(), 0.0) / frames;
    state.counters["late_p99_us"] = lateness[static_cast<size_t>(0.99 * (frames - 1))];
    state.counters["late_max_us"] = lateness.back();
}
BENCHMARK(CappedFrame)->Arg(0)->Arg(6)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
