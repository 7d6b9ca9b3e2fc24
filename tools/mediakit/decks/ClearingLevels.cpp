// The graph numbers tableaus in order of cards played, so a forward sweep in number order meets
// every tableau after all the tableaus that play into it, and a backward sweep meets it after all
// the tableaus it plays into.
#include "decks/ClearingLevels.h"

#include <algorithm>
#include <bit>

namespace wyndale::mediakit {

namespace {

constexpr int RankAbove(int rank) { return rank == kRanks - 1 ? 0 : rank + 1; }
constexpr int RankBelow(int rank) { return rank == 0 ? kRanks - 1 : rank - 1; }

}  // namespace

ClearingLevels::Levels ClearingLevels::Filled(int8_t level) {
    Levels levels{};
    levels.fill(level);
    return levels;
}

ClearingLevels::ClearingLevels(int stockTurns)
    : stockTurns_(std::clamp(stockTurns, 0, kStockTurns)),
      graph_(TableauGraph::Get()),
      earliest_(graph_.Size(), Filled(kNever)),
      firstLevel_(graph_.Size(), kNever),
      latest_(graph_.Size(), Filled(kDead)) {}

void ClearingLevels::PrepareDeal(const Deal& deal) {
    for (int p = 0; p < kTableauCards; ++p) rankOf_[p] = static_cast<int8_t>(deal[p] % kRanks);
    for (int level = 0; level <= stockTurns_; ++level) {
        turnedRank_[level] = static_cast<int8_t>(deal[kFirstWastePosition + level] % kRanks);
    }
    for (int rank = 0; rank < kRanks; ++rank) {
        int8_t next = kNever;
        for (int level = stockTurns_; level >= 0; --level) {
            nextPlayableTurn_[level][rank] = next;
            if (TableauLayout::AreAdjacent(rank, turnedRank_[level])) next = static_cast<int8_t>(level);
        }
        int8_t last = kDead;
        lastTurnOfRank_[rank][0] = kDead;
        for (int level = 0; level <= stockTurns_; ++level) {
            if (level > 0 && turnedRank_[level] == rank) last = static_cast<int8_t>(level);
            lastTurnOfRank_[rank][level + 1] = last;
        }
    }
}

int ClearingLevels::SweepForward() {
    earliest_[TableauGraph::kDealtTableau][turnedRank_[0]] = 0;
    firstLevel_[TableauGraph::kDealtTableau] = 0;
    const auto size = static_cast<TableauId>(graph_.Size());
    for (TableauId tableau = 0; tableau < size; ++tableau) {
        const int first = firstLevel_[tableau];
        if (first > stockTurns_) continue;
        ++tableausSwept_;
        const Levels& reached = earliest_[tableau];
        const TableauId* after = graph_.PlaysFrom(tableau);
        for (TableauMask open = graph_.Open(tableau); open != 0; open &= open - 1, ++after) {
            const int rank = rankOf_[std::countr_zero(open)];
            // kNever when the play cannot be made: then the child's rows stay as they are.
            const int8_t level = std::min({reached[RankAbove(rank)], reached[RankBelow(rank)], nextPlayableTurn_[first][rank]});
            int8_t& earliest = earliest_[*after][rank];
            earliest = std::min(earliest, level);
            firstLevel_[*after] = std::min(firstLevel_[*after], level);
        }
        earliest_[tableau] = Filled(kNever);  // no longer read this deal
    }
    const int best = firstLevel_[graph_.Empty()];
    return best <= stockTurns_ ? best : kNone;
}

void ClearingLevels::SweepBackward(int best) {
    latest_[graph_.Empty()] = Filled(static_cast<int8_t>(best));
    for (int tableau = graph_.Empty() - 1; tableau >= 0; --tableau) {  // the empty tableau is last
        if (firstLevel_[tableau] > best) continue;
        ++tableausSwept_;
        Levels latest = Filled(kDead);
        const TableauId* after = graph_.PlaysFrom(static_cast<TableauId>(tableau));
        for (TableauMask open = graph_.Open(static_cast<TableauId>(tableau)); open != 0; open &= open - 1, ++after) {
            const int rank = rankOf_[std::countr_zero(open)];
            const int8_t level = Latest(*after, rank);
            latest[RankAbove(rank)] = std::max(latest[RankAbove(rank)], level);
            latest[RankBelow(rank)] = std::max(latest[RankBelow(rank)], level);
        }
        int8_t lastTurn = kDead;  // latest level whose turned card clears from here
        for (int rank = 0; rank < kRanks; ++rank) lastTurn = std::max(lastTurn, lastTurnOfRank_[rank][latest[rank] + 1]);
        latest[kByTurn] = static_cast<int8_t>(lastTurn - 1);
        latest_[tableau] = latest;
    }
}

void ClearingLevels::ForgetLastDeal() {
    for (size_t tableau = 0; tableau < firstLevel_.size(); ++tableau) {
        if (firstLevel_[tableau] <= lastBest_) latest_[tableau] = Filled(kDead);
        firstLevel_[tableau] = kNever;
    }
}

int ClearingLevels::Sweep(const Deal& deal) {
    ForgetLastDeal();
    PrepareDeal(deal);
    lastBest_ = SweepForward();
    if (lastBest_ != kNone) SweepBackward(lastBest_);
    return lastBest_;
}

}  // namespace wyndale::mediakit
