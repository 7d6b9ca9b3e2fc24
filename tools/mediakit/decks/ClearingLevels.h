// Two sweeps over the tableau graph for one deal. Forward, in order of cards played, over every
// tableau the deal can reach: the earliest level at which each is reached with each waste rank, and
// so the best level at which the deal clears. Backward, from the cleared tableau through the
// tableaus one play before, as long as they have a node that clears: for each tableau and waste
// rank, the latest level from which a clearing by that best level is still possible. A node is on
// some best clearing exactly when its level is at most that latest level, so the solver's search
// need make no other node.
//
// Keeping only the earliest level per tableau and waste rank loses nothing: whatever a node reaches,
// the same tableau and rank on an earlier level reaches too (the same plays, then more turns).
#pragma once

#include "decks/TableauGraph.h"
#include "game/cards/TableauLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace wyndale::mediakit {

class ClearingLevels {
public:
    static constexpr int kNone = -1;  // no clearing within the stock

    explicit ClearingLevels(int stockTurns);

    // The stock turns of the deal's best clearing, or kNone; after it, LeadsToBest answers for the
    // deal.
    int Sweep(const Deal& deal);

    // True when a node of the tableau with this waste rank on this level can still clear the tableau
    // on the best level.
    bool LeadsToBest(TableauGraph::Id tableau, int wasteRank, int level) const {
        return level <= Latest(tableau, wasteRank);
    }

    uint64_t TableausSwept() const { return tableausSwept_; }  // over every sweep so far

private:
    using TableauId = TableauGraph::Id;
    using Levels = std::array<int8_t, 16>;  // a level per waste rank, and in latest_ one at kByTurn;
                                            // 16 keeps the rows aligned
    static constexpr int8_t kNever = INT8_MAX;  // not reached on any level
    static constexpr int8_t kDead = -1;         // cannot clear by the best level from any level
    static constexpr size_t kByTurn = kRanks;   // in a row of latest_, the level by turning

    static Levels Filled(int8_t level);
    // The latest level from which a node of the tableau with the waste rank clears by the best level.
    int8_t Latest(TableauId tableau, int wasteRank) const {
        const Levels& latest = latest_[tableau];
        return std::max(latest[static_cast<size_t>(wasteRank)], latest[kByTurn]);
    }
    void PrepareDeal(const Deal& deal);
    int SweepForward();            // fills earliest_ and firstLevel_; the best level or kNone
    void SweepBackward(int best);  // fills latest_ for the tableaus with a node that clears
    Levels LatestFromPlays(TableauId tableau) const;  // its row of latest_, from the rows it plays into
    void MarkLatest(TableauId tableau, const Levels& latest);
    void ForgetLastDeal();         // leaves the per-tableau rows as a new deal needs them

    int stockTurns_;                                   // turns the stock allows
    const TableauGraph& graph_;                        // every tableau, shared
    std::array<int8_t, kTableauCards> rankOf_{};       // rank of each tableau card
    std::array<int8_t, kStockTurns + 1> turnedRank_{}; // rank of the waste card each level turns up
    // First level after each level whose turned card a card of each rank plays onto, or kNever.
    std::array<std::array<int8_t, kRanks>, kStockTurns + 1> nextPlayableTurn_{};
    std::vector<Levels> earliest_;     // per tableau: earliest level reached by a play, per waste rank
    std::vector<int8_t> firstLevel_;   // per tableau: earliest level reached at all, or kNever
    // Per tableau: the latest level from which a play onto each waste rank still clears, and at
    // kByTurn the latest level from which a turn does; kDead for every tableau with no node that
    // clears.
    std::vector<Levels> latest_;
    std::vector<bool> queued_;         // per tableau: taken into the backward sweep
    std::vector<TableauId> marked_;    // the tableaus given a row of latest_ in this deal
    std::vector<TableauId> layer_;     // the backward sweep's tableaus with a clearing node, a layer
                                       // of cards played at a time
    std::vector<TableauId> before_;    // the tableaus one play before them
    uint64_t tableausSwept_ = 0;       // tableaus visited over every sweep
};

}  // namespace wyndale::mediakit
