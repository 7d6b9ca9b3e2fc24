// What one frame of the environment costs on each driver, and that the frame-rate cap holds:
// frames at a cap of 20 end no sooner than 50 ms apart on the monotonic clock. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/benchmarks/wyndale-benchmarks --benchmark_filter=Frame

#include "core/Environment.h"
#include "core/InputReceiver.h"
#include "core/SystemServices.h"
#include "persist/GameSettingsFile.h"
#include "persist/SettingsStore.h"
#include "sys/DesktopWindows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

// The 2D window's library starts the desktop message bus once per process and never frees it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using Monotonic = std::chrono::steady_clock;

const tavn::BuiltInBlockFormat kFrameFormat{std::string(70, 'F'), std::string(30, 'R'), "FrameBench1"};

// The objects an environment works with, in a temporary working folder.
class FrameRig {
public:
    FrameRig() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wyndale-frames-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
        services_.emplace();
        settings_.emplace(*services_, std::span<const uint8_t>(), kFrameFormat);
        gameSettings_.emplace(*services_, tavn::GameSettingsDefinition{});
        input_.emplace(tavn::sys::SystemClock(), [] { return 0; });
        environment_.emplace(tavn::sys::SystemClock(), *services_, *settings_, *gameSettings_, *input_, [] { return 0; });
        environment_->SetOptions(tavn::EnvironmentOptions{false, "Bench", "Frame benchmark"});
    }
    ~FrameRig() {
        environment_.reset();
        input_.reset();
        gameSettings_.reset();
        settings_.reset();
        services_.reset();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(path_);
    }

    // Opens the device of the code at the game's size; false when it did not open.
    bool Open(int32_t driver, int32_t frameRate) {
        tavn::EngineCreationParameters record{};
        record.DriverType = driver;
        record.DesignWidth = record.WindowWidth = 800;
        record.DesignHeight = record.WindowHeight = 600;
        record.FrameRate = frameRate;
        return environment_->CreateEnvironment(record);
    }
    tavn::Environment& Environment() { return *environment_; }

private:
    std::string path_;                                      // the working folder
    std::optional<tavn::SystemServices> services_;
    std::optional<tavn::SettingsStore> settings_;
    std::optional<tavn::GameSettingsFile> gameSettings_;
    std::optional<tavn::InputReceiver> input_;
    std::optional<tavn::Environment> environment_;
};

void OneFrame(tavn::Environment& environment) {
    environment.BeginFrame();
    environment.ClearInputEdges();
    environment.EndFrame();
    environment.ClearInputEdges();
}

// An empty frame, uncapped, per driver code.
void EmptyFrame(benchmark::State& state) {
    if (!tavn::sys::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    FrameRig rig;
    if (!rig.Open(static_cast<int32_t>(state.range(0)), 20)) {
        state.SkipWithError("device did not open");
        return;
    }
    rig.Environment().Pacer().SetCap(0);
    state.SetLabel(rig.Environment().Device().DriverName());
    for (auto _ : state) OneFrame(rig.Environment());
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
    FrameRig rig;
    if (!rig.Open(7, 20)) {
        state.SkipWithError("device did not open");
        return;
    }
    tavn::FramePacer& pacer = rig.Environment().Pacer();
    OneFrame(rig.Environment());
    uint64_t lastStart = pacer.LastFrameStart();
    auto lastReturn = Monotonic::now();
    double shortestStart = std::numeric_limits<double>::max();
    double shortestReturn = std::numeric_limits<double>::max();
    for (auto _ : state) {
        OneFrame(rig.Environment());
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
