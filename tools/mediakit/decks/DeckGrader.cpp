// Deals are made in batches on the calling thread, solved by the workers (each with its own
// solver, writing only its own results), and taken in deal order, so the result never depends
// on the number of workers.
#include "decks/DeckGrader.h"

#include "KitRandom.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

namespace wyndale::mediakit {

namespace {

// A whole batch is solved before any of its deals are taken, so up to this many deals can be
// solved past the point where the files become full.
constexpr size_t kBatchDeals = 128;   // deals solved between two checks of the files
constexpr int kMostWorkers = 8;       // more threads than this are not started

}  // namespace

DeckGrader::DeckGrader(GradingOptions options) : options_(options) {
    // A count below 1 becomes 1 and one above 8 becomes 8 (12 gives 8), and solvers_ then holds
    // exactly one solver per worker.
    options_.workers = std::clamp(options_.workers, 1, kMostWorkers);
    solvers_.resize(static_cast<size_t>(options_.workers));
}

// For 3 the name is "Deck-3Remaining.txt".
std::string DeckGrader::DeckFileName(int number) { return "Deck-" + std::to_string(number) + "Remaining.txt"; }

Deal DeckGrader::RandomDeal(KitRandom& random) {
    Deal deal{};
    std::iota(deal.begin(), deal.end(), uint8_t{0});
    // Starting from the values 0..51 that iota set, walks positions from the last down and swaps
    // each with the position Below(last + 1) returns, a Fisher–Yates shuffle.
    for (int last = kDealCards - 1; last > 0; --last) {
        std::swap(deal[last], deal[random.Below(static_cast<uint32_t>(last) + 1)]);
    }
    return deal;
}

size_t DeckGrader::Needed(int number) const {
    // Files 1..14 need dealsPerFile deals, while files 15..19 need only rareMinimum.
    return static_cast<size_t>(number <= kLevelDeckFiles ? options_.dealsPerFile : options_.rareMinimum);
}

bool DeckGrader::Full() const {
    for (int number = 1; number <= kDeckFiles; ++number) {
        if (DeckFile(number).size() < Needed(number)) return false;
    }
    return true;
}

// Every deal counts as graded, but only clearable ones enter the histogram, and only those leaving
// 1..19 cards can land in a file. Files 1..14 stop at dealsPerFile, while files 15..19 keep every
// deal found and can exceed rareMinimum. A file grows one deal at a time, so onFileFilled fires
// once per file, when its size first equals Needed.
bool DeckGrader::Take(const Deal& deal, const Solution& solution) {
    ++figures_.dealsGraded;
    if (!solution.clearable) {
        ++figures_.unclearable;
        return Full();
    }
    ++figures_.bestRemaining[solution.bestRemaining];
    const int number = solution.bestRemaining;
    if (number > kDeckFiles) return Full();
    std::vector<GradedDeal>& file = files_[number - 1];
    const bool keep = number > kLevelDeckFiles || file.size() < static_cast<size_t>(options_.dealsPerFile);
    if (keep) file.push_back(GradedDeal{deal, solution.moves});
    if (keep && file.size() == Needed(number) && options_.onFileFilled) options_.onFileFilled(number, figures_.dealsGraded);
    return Full();
}

std::vector<Solution> DeckGrader::SolveBatch(const std::vector<Deal>& deals) {
    std::vector<Solution> solutions(deals.size());
    const size_t workers = solvers_.size();
    // Worker w takes deals w, w + workers, and so on, so each thread writes only its own solver
    // and its own slots of solutions and needs no lock. With 128 deals and 3 workers the shares
    // are 43, 43 and 42.
    auto solveShare = [&](size_t worker) {
        for (size_t index = worker; index < deals.size(); index += workers) {
            solutions[index] = solvers_[worker].Solve(deals[index]);
        }
    };
    // A single worker solves on the calling thread without starting one.
    if (workers == 1) {
        solveShare(0);
        return solutions;
    }
    std::vector<std::thread> threads;
    for (size_t worker = 0; worker < workers; ++worker) threads.emplace_back(solveShare, worker);
    for (std::thread& thread : threads) thread.join();
    return solutions;
}

bool DeckGrader::Run() {
    const auto start = std::chrono::steady_clock::now();
    KitRandom random(options_.seed, "decks");
    bool full = Full();
    while (!full && figures_.dealsSolved < options_.maxDeals) {
        const uint64_t left = options_.maxDeals - figures_.dealsSolved;
        // The last batch is cut to what maxDeals still allows, so 50 deals left gives a batch of
        // 50.
        std::vector<Deal> deals(static_cast<size_t>(std::min<uint64_t>(kBatchDeals, left)));
        for (Deal& deal : deals) deal = RandomDeal(random);
        const std::vector<Solution> solutions = SolveBatch(deals);
        figures_.dealsSolved += deals.size();
        // Deals are taken in index order, and taking stops at the first deal that fills the files,
        // so the rest of the batch is solved but not graded. This keeps the files independent of
        // the worker count.
        for (size_t index = 0; index < deals.size() && !full; ++index) full = Take(deals[index], solutions[index]);
    }
    // The solvers' counts accumulate over every Run, so these totals are rebuilt from zero rather
    // than added to.
    figures_.statesVisited = 0;
    figures_.tableausSwept = 0;
    for (const DeckSolver& solver : solvers_) {
        figures_.statesVisited += solver.StatesVisited();
        figures_.tableausSwept += solver.TableausSwept();
    }
    figures_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return full;
}

std::string DeckGrader::DeckFileText(int number) const {
    std::string text;
    for (const GradedDeal& graded : DeckFile(number)) {
        for (int position = 0; position < kDealCards; ++position) {
            if (position > 0) text += ',';
            text += std::to_string(graded.deal[position]);
        }
        text += '\n';
        text += DeckSolver::FormatMoves(graded.moves);
        text += '\n';
    }
    return text;
}

}  // namespace wyndale::mediakit
