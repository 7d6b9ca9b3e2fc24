// Exact solver for one deal of the three-tower game: the most cards that can remain (stock and
// waste card) when the tableau is cleared, and one sequence of plays and stock turns that gets
// there. Works level by level over the stock: everything reachable with the waste card at one
// stock position is found before the next stock card is turned, so the first level that clears
// the tableau is the best one, and the line is the first one found on it. Sweeps over the tableau
// graph find the best level beforehand and which nodes lead to it, so the search makes only those
// and still finds that same line. Deterministic; one solver per thread.
#pragma once

#include "decks/ClearingLevels.h"
#include "decks/TableauGraph.h"
#include "game/cards/TableauLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wyndale::mediakit {

constexpr int kTurnMove = -1;  // a stock turn in a move sequence

struct Solution {
    bool clearable = false;   // some order of plays and turns empties the tableau
    int bestRemaining = 0;    // the most cards remaining at the clearing (51 - waste position)
    std::vector<int> moves;   // tableau positions played, kTurnMove for each stock turn
};

class DeckSolver {
public:
    // A solver for games with this many stock turns (22 in the game; fewer for small cases).
    explicit DeckSolver(int stockTurns = kStockTurns);

    // The best clearing of the deal, or clearable false when none exists.
    Solution Solve(const Deal& deal);

    uint64_t StatesVisited() const { return statesVisited_; }  // search nodes made over every solve
    uint64_t TableausSwept() const { return levels_.TableausSwept(); }  // by the sweeps, every solve

    // The moves as one line of text: positions in decimal and "T" for turns, separated by ",".
    static std::string FormatMoves(const std::vector<int>& moves);

private:
    static constexpr int8_t kTurnedTo = -1;  // a node whose waste card was just turned from the stock

    using TableauId = TableauGraph::Id;
    static constexpr uint32_t kNotReached = ~uint32_t{0};  // a tableau not yet reached in the deal

    // A tableau with a waste rank on top, and the plays it is to make. A play leads to the same
    // node whichever waste rank it is made from, so each play from a tableau is made once per deal,
    // by the first node to reach the tableau with a rank that allows it: on a later level it can
    // reach nothing that the first play did not.
    struct Node {
        TableauMask plays = 0;  // the open cards this node plays
        int32_t parent = -1;    // node played from, or for a turned node the node whose tableau
                                // was first reached (-1 at the deal)
        TableauId tableau = 0;  // the cards still on the table
        int8_t rank = 0;        // rank of the waste card
        int8_t played = 0;      // tableau position played to get here, or kTurnedTo
        int8_t level = 0;       // stock turns made to get here
    };

    // A distinct tableau of the deal, in the order first reached.
    struct Reached {
        TableauId tableau = 0;  // the tableau
        int32_t firstNode = 0;  // the node that first reached it
    };

    void PrepareDeal(const Deal& deal);
    void TurnOnto(int level);              // the level's start nodes: every known tableau, turned
    int ExpandFrom(size_t first);          // plays from nodes[first..]; node of a cleared tableau or -1
    bool AddNode(const Node& node);        // false when it has no play not made before (and is not
                                           // the first to reach its tableau)
    TableauMask TakePlays(size_t tableau, int rank);  // its open cards playable onto the rank and not
                                                      // yet played, from then on counted as played
    std::vector<int> MovesTo(int node) const;

    int stockTurns_;                                      // turns the stock allows
    Deal deal_{};                                         // the deal being solved
    std::array<int8_t, kTableauCards> rankOf_{};          // rank of each tableau card
    std::array<TableauMask, kRanks> playableOnto_{};      // tableau cards adjacent to each rank
    const TableauGraph& graph_;                           // every tableau, shared
    ClearingLevels levels_;                               // the deal's best level, and which nodes
                                                          // lead to it
    std::vector<Node> nodes_;                             // every node of the deal, in order made
    std::vector<Reached> tableaus_;                       // every distinct tableau reached, in order
    std::vector<TableauMask> unplayed_;                   // per tableau, its open cards not yet played
    std::vector<uint32_t> numberOf_;                      // per tableau id, its order of first
                                                          // reach in the deal, or kNotReached
    uint64_t statesVisited_ = 0;                          // nodes made over every solve
};

}  // namespace wyndale::mediakit
