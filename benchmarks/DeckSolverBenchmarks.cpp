// The media kit's deck solver on one core: deals solved per CPU second over the same 2,000 seeded
// deals every run, the search nodes each deal takes and, for the kit's solver, the tableaus its
// sweeps visit; beside it the kit's first solver, kept in tests/mediakit, on the same deals in the
// same run.
//
//   build/benchmarks/wyndale-benchmarks --benchmark_filter=DeckSolver

#include "KitRandom.h"
#include "decks/DeckGrader.h"
#include "decks/DeckSolver.h"
#include "FirstDeckSolver.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using wyndale::Deal;

constexpr int kDeals = 2000;

const std::vector<Deal>& SeededDeals() {
    static const std::vector<Deal> deals = [] {
        wyndale::mediakit::KitRandom random(1, "solver benchmark");
        std::vector<Deal> made;
        for (int index = 0; index < kDeals; ++index) made.push_back(wyndale::mediakit::DeckGrader::RandomDeal(random));
        return made;
    }();
    return deals;
}

template <typename Solver>
void SolveSeededDeals(benchmark::State& state) {
    const std::vector<Deal>& deals = SeededDeals();
    Solver solver;
    int clearable = 0;
    for (auto _ : state) {
        for (const Deal& deal : deals) clearable += solver.Solve(deal).clearable ? 1 : 0;
    }
    benchmark::DoNotOptimize(clearable);
    const double solved = static_cast<double>(state.iterations()) * kDeals;
    state.counters["deals/s"] = benchmark::Counter(solved, benchmark::Counter::kIsRate);
    state.counters["nodes/deal"] = static_cast<double>(solver.StatesVisited()) / solved;
    if constexpr (requires { solver.TableausSwept(); }) {
        state.counters["swept/deal"] = static_cast<double>(solver.TableausSwept()) / solved;
    }
}

void DeckSolverDealsPerSecond(benchmark::State& state) { SolveSeededDeals<wyndale::mediakit::DeckSolver>(state); }
BENCHMARK(DeckSolverDealsPerSecond)->Unit(benchmark::kSecond)->MeasureProcessCPUTime();

void DeckSolverFirstSolverDealsPerSecond(benchmark::State& state) {
    SolveSeededDeals<wyndale::mediakit::test::FirstDeckSolver>(state);
}
BENCHMARK(DeckSolverFirstSolverDealsPerSecond)->Unit(benchmark::kSecond)->MeasureProcessCPUTime();

}  // namespace
