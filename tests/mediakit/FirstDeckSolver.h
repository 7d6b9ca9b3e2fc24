// The kit's deck solver as first written, kept to check the kit's solver against: the same level
// search, with covering tested card by card and every known tableau scanned on each level. Its
// answers (best remaining count and move sequence) are the ones the deck files were first graded
// with, so the kit's solver must give the same on every deal.
#pragma once

#include "TableauTable.h"
#include "decks/DeckSolver.h"
#include "game/cards/TableauLayout.h"

#include <cstdint>
#include <vector>

namespace wyndale::mediakit::test {

class FirstDeckSolver {
public:
    explicit FirstDeckSolver(int stockTurns = kStockTurns);

    Solution Solve(const Deal& deal);
    uint64_t StatesVisited() const { return statesVisited_; }  // over every solve so far

private:
    static constexpr int8_t kTurnedTo = -1;  // a node whose waste card was just turned from the stock

    struct Node {
        TableauMask mask = 0;  // tableau cards still on the table
        int8_t rank = 0;       // rank of the waste card
        int8_t played = 0;     // tableau position played to get here, or kTurnedTo
        int8_t level = 0;      // stock turns made to get here
        int32_t parent = -1;   // node played from, or for a turned node the node whose tableau
                               // was first reached (-1 at the deal)
    };
    struct Reached {
        TableauMask mask = 0;   // a tableau
        int32_t firstNode = 0;  // the node that first reached it
        uint32_t ranks = 0;     // bit r: expanded (or found without plays) with waste rank r
    };

    void PrepareDeal(const Deal& deal);
    bool HasPlay(TableauMask mask, int rank) const;
    void TurnOnto(int level);
    int ExpandFrom(size_t first);
    bool AddNode(const Node& node);
    std::vector<int> MovesTo(int node) const;

    int stockTurns_;
    Deal deal_{};
    std::array<TableauMask, kRanks> playableOnto_{};
    std::vector<Node> nodes_;
    std::vector<Reached> tableaus_;
    TableauTable seen_;
    std::array<TableauMask, kTableauCards> covering_{};
    uint64_t statesVisited_ = 0;
};

}  // namespace wyndale::mediakit::test
