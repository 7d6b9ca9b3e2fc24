// What one frame of the environment costs on each driver, and that the frame-rate cap holds:
// frames at a cap of 20 end no sooner than 50 ms apart on the monotonic clock. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/benchmarks/wyndale-benchmarks --benchmark_filter=Frame

#include "BenchmarkEnvironment.h"
#include "core/Environment.h"
#include "sys/DesktopWindows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <limits>

// The 2D window's library starts the desktop message bus once per process and never frees it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using Monotonic = std::chrono::steady_clock;

// An empty frame, uncapped, per driver code.
void EmptyFrame(benchmark::State& state) {
    if (!tavn::sys::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    BenchmarkEnvironment rig("Frame benchmark");
    if (!rig.Open(static_cast<int32_t>(state.range(0)), 20)) {
        state.SkipWithError("device did not open");
        return;
    }
    rig.Environment().Pacer().SetCap(0);
    state.SetLabel(rig.Environment().Device().DriverName());
    for (auto _ : state) rig.Frame();
}
BENCHMARK(EmptyFrame)->Arg(7)->Arg(9)->Arg(8)->Arg(3)->Unit(benchmark::kMillisecond);

// Frames at the game's cap of 20 on the monotonic clock: the shortest gap between two frame
// starts, which must not be below 50 ms, and the shortest gap between two returns of end frame as
// the screen sees it (the same, give or take the scheduler's microseconds).
void FrameCapAtTwenty(benchmark::State& state) {
    if (!tavn::sys::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    BenchmarkEnvironment rig("Frame benchmark");
    if (!rig.Open(7, 20)) {
        state.SkipWithError("device did not open");
        return;
    }
    tavn::FramePacer& pacer = rig.Environment().Pacer();
    rig.Frame();
    uint64_t lastStart = pacer.LastFrameStart();
    auto lastReturn = Monotonic::now();
    double shortestStart = std::numeric_limits<double>::max();
    double shortestReturn = std::numeric_limits<double>::max();
    for (auto _ : state) {
        rig.Frame();
        const auto now = Monotonic::now();
        shortestReturn = std::min(shortestReturn, std::chrono::duration<double, std::milli>(now - lastReturn).count());
        shortestStart = std::min(shortestStart, static_cast<double>(pacer.LastFrameStart() - lastStart) / 1e6);
        lastReturn = now;
        lastStart = pacer.LastFrameStart();
    }
    state.counters["shortest_start_gap_ms"] = shortestStart;
    state.counters["shortest_return_gap_ms"] = shortestReturn;
    if (shortestStart < 50.0) state.SkipWithError("frames started closer than 50 ms at a cap of 20");
}
BENCHMARK(FrameCapAtTwenty)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
