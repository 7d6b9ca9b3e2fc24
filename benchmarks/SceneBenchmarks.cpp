// What building the game scene costs as the game starts: InitialiseGameScene with the build's own
// media archives on the OpenGL driver, in a fresh process's objects each time, and where the time
// goes, stage by stage (in ms per build). Needs a display and the archives of run/:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/benchmarks/wyndale-benchmarks --benchmark_filter=GameScene

#include "GameSceneRig.h"
#include "game/GameMediaTable.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameSceneStages.h"
#include "sys/DesktopWindows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace {

using Monotonic = std::chrono::steady_clock;

double Milliseconds(Monotonic::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void GameSceneInitialisation(benchmark::State& state) {
    if (!tavn::sys::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    ArchiveFolder folder;
    std::map<std::string, double> stageMs;  // summed over the builds
    for (auto _ : state) {
        std::unique_ptr<tavn::ProcessObjects> objects = OpenedObjects();
        if (!objects) {
            state.SkipWithError("device did not open");
            return;
        }
        bool built = true;
        {
            wyndale::GameScene scene(*objects);
            wyndale::SceneBuild build(scene, wyndale::GameMediaTable());
            const auto start = Monotonic::now();
            for (const wyndale::SceneStage& stage : wyndale::GameSceneStages()) {
                const auto stageStart = Monotonic::now();
                built = built && stage.run(build);
                stageMs[stage.name] += Milliseconds(Monotonic::now() - stageStart);
            }
            state.SetIterationTime(Milliseconds(Monotonic::now() - start) / 1000);
        }
        Close(*objects);
        if (!built) {
            state.SkipWithError("the scene was not built");
            return;
        }
    }
    for (const auto& [stage, total] : stageMs) {
        state.counters[stage] = benchmark::Counter(total / static_cast<double>(state.iterations()));
    }
}
BENCHMARK(GameSceneInitialisation)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
