// The graph numbers tableaus in order of cards played, so a forward sweep in number order meets
// every tableau after all the tableaus that play into it, and a backward sweep meets it after all
// the tableaus it plays into.
#include "decks/ClearingLevels.h"

#include <algorithm>
#include <bit>

namespace wyndale::mediakit {

namespace {

// The ranks next to each rank, kings and aces next to each other; tables, as the sweeps ask for
// every play.
constexpr std::array<int8_t, kRanks> kRankAbove = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0};
constexpr std::array<int8_t, kRanks> kRankBelow = {12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
int RankAbove(int rank) { return kRankAbove[static_cast<size_t>(rank)]; }
int RankBelow(int rank) { return kRankBelow[static_cast<size_t>(rank)]; }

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
      latest_(graph_.Size(), Filled(kDead)),
      queued_(graph_.Size(), false) {}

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
            const int8_t level =
                std::min({reached[RankAbove(rank)], reached[RankBelow(rank)], nextPlayableTurn_[first][rank]});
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
    MarkLatest(graph_.Empty(), Filled(static_cast<int8_t>(best)));
    layer_.assign(1, graph_.Empty());
    while (!layer_.empty()) {
        // Every tableau one play before a tableau of the layer with a node that clears; the rows of
        // the layer are complete, as every tableau it plays into lies in the layer after.
        before_.clear();
        for (const TableauId tableau : layer_) {
            for (const TableauId parent : graph_.ParentsOf(tableau)) {
                if (firstLevel_[parent] > best || queued_[parent]) continue;
                queued_[parent] = true;
                before_.push_back(parent);
            }
        }
        layer_.clear();
        for (const TableauId tableau : before_) {
            ++tableausSwept_;
            const Levels latest = LatestFromPlays(tableau);
            // Unless some node reached on a level no later than the row's can clear, the tableau
            // leads nowhere and keeps its dead row.
            const int8_t latestLevel = *std::max_element(latest.begin(), latest.end());
            if (latestLevel < firstLevel_[tableau]) continue;
            MarkLatest(tableau, latest);
            layer_.push_back(tableau);
        }
    }
}

ClearingLevels::Levels ClearingLevels::LatestFromPlays(TableauId tableau) const {
    Levels latest = Filled(kDead);
    int8_t anyPlay = kDead;  // the latest of them all
    const TableauId* after = graph_.PlaysFrom(tableau);
    for (TableauMask open = graph_.Open(tableau); open != 0; open &= open - 1, ++after) {
        const int rank = rankOf_[std::countr_zero(open)];
        const int8_t level = Latest(*after, rank);
        latest[RankAbove(rank)] = std::max(latest[RankAbove(rank)], level);
        latest[RankBelow(rank)] = std::max(latest[RankBelow(rank)], level);
        anyPlay = std::max(anyPlay, level);
    }
    int8_t lastTurn = kDead;  // latest level whose turned card clears from here
    for (int level = anyPlay; level > 0; --level) {
        if (latest[turnedRank_[level]] >= level) {
            lastTurn = static_cast<int8_t>(level);
            break;
        }
    }
    latest[kByTurn] = static_cast<int8_t>(lastTurn - 1);
    return latest;
}

void ClearingLevels::MarkLatest(TableauId tableau, const Levels& latest) {
    latest_[tableau] = latest;
    marked_.push_back(tableau);
}

void ClearingLevels::ForgetLastDeal() {
    for (const TableauId tableau : marked_) latest_[tableau] = Filled(kDead);
    marked_.clear();
    std::fill(queued_.begin(), queued_.end(), false);
    std::fill(firstLevel_.begin(), firstLevel_.end(), kNever);
}

int ClearingLevels::Sweep(const Deal& deal) {
    ForgetLastDeal();
    PrepareDeal(deal);
    const int best = SweepForward();
    if (best != kNone) SweepBackward(best);
    return best;
}

}  // namespace wyndale::mediakit
