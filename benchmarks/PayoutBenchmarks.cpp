// Simulated games per second of the payout simulator, for each preset player: the whole game with
// its rules, money steering and the player's choices. Needs the deck archive of the build.
//
//   build/benchmarks/wyndale-benchmarks --benchmark_filter=SimulatedGames

#include "PayoutSimulator.h"
#include "game/cards/ArchiveDeckSource.h"
#include "persist/TerminalBuild.h"

#include <benchmark/benchmark.h>

namespace {

using namespace wyndale;
using namespace wyndale::payout;

void SimulatedGames(benchmark::State& state, const char* playerName) {
    ArchiveDeckSource decks(std::string(WYNDALE_RUN_DIR) + "/" + kDeckArchive, tavn::TerminalBuild::ArchivePassword());
    PlayerSettings player;
    if (decks.Deck(1) == nullptr || !PresetPlayer(playerName, player)) {
        state.SkipWithError("the deck archive is missing");
        return;
    }
    PayoutSimulator simulator({}, player, decks);
    for (auto _ : state) benchmark::DoNotOptimize(simulator.PlayGame());
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(SimulatedGames, expert, "expert");
BENCHMARK_CAPTURE(SimulatedGames, regular, "regular");
BENCHMARK_CAPTURE(SimulatedGames, novice, "novice");

}  // namespace
