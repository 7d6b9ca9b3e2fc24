// What one frame of the game screen costs: a dealt and accepted round on the real scene with the
// score panel, the round's letters, floating points and penalties and a tower's star burst, kept
// coming every second of frames, uncapped, per driver code (OpenGL and both software renderers),
// beside the scene alone.
// The game holds 20 frames per second, so a frame has 50 ms; the goal is under 12.5 ms. Needs a
// display and the archives of run/:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/benchmarks/wyndale-benchmarks --benchmark_filter=GameScreen

#include "GameSceneRig.h"
#include "game/cards/CardTable.h"
#include "game/gamescreen/SceneGameView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kEventEvery = 20;  // frames between two rounds of floating texts and stars

// A round as it stands after the deal was taken, with some cards played.
void DealAndTake(wyndale::SceneGameView& view, wyndale::CardTable& table) {
    wyndale::Deal deal{};
    for (int position = 0; position < wyndale::kDealCards; ++position) deal[position] = static_cast<uint8_t>(position);
    table.StartGame(2, 0);
    table.Deal(deal);
    view.EnterGame(true);
    view.ShowTargetLabels(wyndale::QualifyLabels());
    view.ShowDeal(1, table);
    view.ShowRoundStart(true, false, true);
    table.TurnTableauFaceDown();
    view.ShowDeckAccepted(table);
    view.StartClock(0.7F);
}

// The events of a busy moment: a play's points, a penalty at a card and a tower's stars.
void BusyMoment(wyndale::SceneGameView& view, const wyndale::CardTable& table, uint32_t score) {
    view.ShowScorePanel({12, 3, 5, score, 15000, table.WasteIndex(), false});
    view.ShowTick(60, 0.7F);
    view.PointsScored(20, 225);
    view.ScorePenalised(375, score - 375, 21);
    view.TowerCompleted(1, 1, 2);
}

void GameScreenFrame(benchmark::State& state) {
    RunOnGameScene(state, [&](tavn::ProcessObjects& objects, wyndale::GameScene& scene) {
        wyndale::SceneGameView view(scene);
        wyndale::CardTable table(objects.services.Generator());
        const bool playing = state.range(1) != 0;
        if (playing) DealAndTake(view, table);
        objects.environment.Pacer().SetCap(0);
        int frame = 0;
        for (auto _ : state) {
            if (playing && frame++ % kEventEvery == 0) BusyMoment(view, table, 5000 + static_cast<uint32_t>(frame));
            objects.environment.BeginFrame();
            view.StepCamera();
            objects.environment.EndFrame();
        }
        view.LeaveGame();
        view.ReleaseGameObjects();
    });
}
// Second argument 0: the scene alone as the game leaves it, for what the round adds.
BENCHMARK(GameScreenFrame)->ArgsProduct({{7, 9, 8}, {0, 1}})->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace
