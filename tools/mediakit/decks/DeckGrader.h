// Grades random deals into the deck files "Deck-1Remaining.txt" to "Deck-19Remaining.txt": a deal
// goes into file N when its best clearing leaves N cards (file 1 holds the hardest deals). Deals
// come from a seeded generator and are graded in order, so one seed always gives the same files,
// however many workers solve them.
#pragma once

#include "decks/DeckSolver.h"
#include "game/cards/TableauLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wyndale::mediakit {

constexpr int kDeckFiles = 19;         // deck numbers 1..19
constexpr int kLevelDeckFiles = 14;    // the files the levels choose from
constexpr int kMostRemaining = RemainingAt(kFirstWastePosition);  // 23: cleared without a turn

struct GradingOptions {
    uint64_t seed = 1;               // the deals' generator seed
    int dealsPerFile = 200;          // deals kept in each of the files 1..14
    int rareMinimum = 2;             // deals needed at least in each of the files 15..19
    uint64_t maxDeals = 20'000'000;  // give up after this many deals
    int workers = 1;                 // solver threads
    // Told the deck number and the deals graded so far when a file gets the deals it needs.
    std::function<void(int number, uint64_t dealsGraded)> onFileFilled;
};

struct GradedDeal {
    Deal deal{};             // the card values by deal position
    std::vector<int> moves;  // a best sequence of plays and turns
};

struct GradingFigures {
    uint64_t dealsGraded = 0;                       // deals taken in order until the files were full
    uint64_t dealsSolved = 0;                       // deals solved, with the last batch's surplus
    uint64_t unclearable = 0;                       // graded deals that cannot be cleared
    std::array<uint64_t, kMostRemaining + 1> bestRemaining{};  // graded deals by best remaining count
    uint64_t statesVisited = 0;                     // solver nodes over every solved deal
    uint64_t tableausSwept = 0;                     // tableaus the solvers' sweeps visited
    double seconds = 0;                             // time spent grading
};

class DeckGrader {
public:
    explicit DeckGrader(GradingOptions options);

    // Grades deals until every file holds what it needs; false when maxDeals ran out first.
    bool Run();

    // The deals of deck file 1..19, in the order found.
    const std::vector<GradedDeal>& DeckFile(int number) const { return files_[number - 1]; }
    // The file's text: each deal as a line of 52 values separated by "," and a line of moves.
    std::string DeckFileText(int number) const;
    // The deck file's member name for the number.
    static std::string DeckFileName(int number);
    // A random deal: the 52 card values shuffled.
    static Deal RandomDeal(class KitRandom& random);

    const GradingFigures& Figures() const { return figures_; }

private:
    size_t Needed(int number) const;  // deals deck file 1..19 must hold
    bool Full() const;
    bool Take(const Deal& deal, const Solution& solution);  // true once the files are full
    std::vector<Solution> SolveBatch(const std::vector<Deal>& deals);

    GradingOptions options_;                                // what was asked for
    std::array<std::vector<GradedDeal>, kDeckFiles> files_; // deals per deck number
    GradingFigures figures_;                                // throughput and histogram
    std::vector<DeckSolver> solvers_;                       // one per worker
};

}  // namespace wyndale::mediakit
