// The front-end's frame on each 3D driver, with the real media and scene: one iteration is one
// whole frame of the menu (begin, the screen's step, drawing, end), uncapped. The frame must stay
// well inside the 50 ms of the game's 20 frames per second. Needs a display and the run folder's
// archives:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/benchmarks/wyndale-benchmarks --benchmark_filter=FrontEnd

#include "GameSceneRig.h"
#include "game/frontend/FrontEnd.h"
#include "game/gamescreen/GameMoney.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

constexpr int kSettlingFrames = 30;  // the entry's fades before the timing starts

// Counts the benchmark's iterations from inside the screen's frames and ends the screen when
// they are done.
struct FrameCounter {
    benchmark::State& state;
    tavn::SystemServices& services;
    int settling = kSettlingFrames;

    static bool AfterFrame(void* context) {
        auto* counter = static_cast<FrameCounter*>(context);
        if (counter->settling > 0) {
            --counter->settling;
        } else if (!counter->state.KeepRunning()) {
            counter->services.RaiseQuitRequest();
        }
        return true;
    }
};

// The menu's frames until the benchmark has its iterations.
void RunMenu(benchmark::State& state, tavn::ProcessObjects& objects, wyndale::GameScene& scene) {
    wyndale::GameMoney money(scene);
    wyndale::FrontEnd frontEnd(scene, money.rules);
    FrameCounter counter{state, objects.services};
    const tavn::FrameCallback callback{&FrameCounter::AfterFrame, &counter};
    objects.environment.ToggleAfterFrameCallback(callback);
    frontEnd.Run(0);
    objects.environment.ToggleAfterFrameCallback(callback);
}

void FrontEndFrame(benchmark::State& state) {
    RunOnGameScene(state, [&](tavn::ProcessObjects& objects, wyndale::GameScene& scene) {
        objects.platform.Attach(tavn::PlatformNone);
        objects.environment.Pacer().SetCap(0);
        RunMenu(state, objects, scene);
    });
}
// The processor time is the whole process's: the OpenGL driver here draws on threads of its own.
BENCHMARK(FrontEndFrame)->Arg(7)->Arg(9)->Arg(8)->Iterations(200)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
