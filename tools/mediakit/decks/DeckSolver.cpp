// Level-by-level search. A level is one waste position: its start nodes are the tableaus reached
// before it, each with the level's stock card turned onto the waste pile, and its other nodes
// follow by plays. The first level on which the empty tableau appears is the best clearing. The
// clearing levels' sweeps find that level first, and the search makes only the nodes that lead to
// it: the nodes it leaves out could never have been on the line it writes, so the line is the one
// the whole search finds.
#include "decks/DeckSolver.h"

#include <algorithm>
#include <bit>

namespace wyndale::mediakit {

namespace {

constexpr TableauMask Bit(int position) { return TableauMask{1} << position; }

}  // namespace

DeckSolver::DeckSolver(int stockTurns)
    : stockTurns_(std::clamp(stockTurns, 0, kStockTurns)),
      graph_(TableauGraph::Get()),
      levels_(stockTurns_),
      numberOf_(graph_.Size(), kNotReached) {}

void DeckSolver::PrepareDeal(const Deal& deal) {
    deal_ = deal;
    for (int p = 0; p < kTableauCards; ++p) rankOf_[p] = static_cast<int8_t>(deal[p] % kRanks);
    for (int rank = 0; rank < kRanks; ++rank) {
        TableauMask cards = 0;
        for (int p = 0; p < kTableauCards; ++p) {
            if (TableauLayout::AreAdjacent(rank, deal[p])) cards |= Bit(p);
        }
        playableOnto_[rank] = cards;
    }
    for (const Reached& reached : tableaus_) numberOf_[reached.tableau] = kNotReached;
    nodes_.clear();
    tableaus_.clear();
    unplayed_.clear();
}

TableauMask DeckSolver::TakePlays(size_t tableau, int rank) {
    const TableauMask plays = unplayed_[tableau] & playableOnto_[rank];
    unplayed_[tableau] &= ~plays;
    return plays;
}

bool DeckSolver::AddNode(const Node& node) {
    if (!levels_.LeadsToBest(node.tableau, node.rank, node.level)) return false;
    uint32_t& number = numberOf_[node.tableau];
    const bool added = number == kNotReached;
    if (added) {
        number = static_cast<uint32_t>(tableaus_.size());
        tableaus_.push_back(Reached{node.tableau, static_cast<int32_t>(nodes_.size())});
        unplayed_.push_back(graph_.Open(node.tableau));
    }
    const TableauMask plays = TakePlays(number, node.rank);
    if (!added && plays == 0) return false;
    nodes_.push_back(node);
    nodes_.back().plays = plays;
    return true;
}

void DeckSolver::TurnOnto(int level) {
    const int rank = deal_[kFirstWastePosition + level] % kRanks;
    const auto rank8 = static_cast<int8_t>(rank);
    const auto level8 = static_cast<int8_t>(level);
    if (level == 0) {
        AddNode(Node{0, -1, TableauGraph::kDealtTableau, rank8, kTurnedTo, level8});
        return;
    }
    for (size_t index = 0; index < tableaus_.size(); ++index) {
        const TableauMask plays = TakePlays(index, rank);
        const Reached& reached = tableaus_[index];
        if (plays == 0 || !levels_.LeadsToBest(reached.tableau, rank, level)) continue;
        nodes_.push_back(Node{plays, reached.firstNode, reached.tableau, rank8, kTurnedTo, level8});
    }
}

int DeckSolver::ExpandFrom(size_t first) {
    for (size_t index = first; index < nodes_.size(); ++index) {
        const Node node = nodes_[index];
        for (TableauMask plays = node.plays; plays != 0; plays &= plays - 1) {
            const int p = std::countr_zero(plays);
            const TableauId after = graph_.After(node.tableau, p);
            if (!AddNode(Node{0, static_cast<int32_t>(index), after, rankOf_[p], static_cast<int8_t>(p), node.level})) {
                continue;
            }
            if (after == graph_.Empty()) return static_cast<int>(nodes_.size() - 1);
        }
    }
    return -1;
}

std::vector<int> DeckSolver::MovesTo(int node) const {
    std::vector<int> reversed;
    while (node >= 0) {
        const Node& current = nodes_[node];
        if (current.played != kTurnedTo) {
            reversed.push_back(current.played);
        } else if (current.parent >= 0) {
            reversed.insert(reversed.end(), static_cast<size_t>(current.level - nodes_[current.parent].level), kTurnMove);
        }
        node = current.parent;
    }
    return {reversed.rbegin(), reversed.rend()};
}

Solution DeckSolver::Solve(const Deal& deal) {
    PrepareDeal(deal);
    Solution solution;
    const int best = levels_.Sweep(deal);
    for (int level = 0; level <= best; ++level) {
        const size_t first = nodes_.size();
        TurnOnto(level);
        const int cleared = ExpandFrom(first);
        if (cleared < 0) continue;
        solution.clearable = true;
        solution.bestRemaining = RemainingAt(kFirstWastePosition + level);
        solution.moves = MovesTo(cleared);
        break;
    }
    statesVisited_ += nodes_.size();
    return solution;
}

std::string DeckSolver::FormatMoves(const std::vector<int>& moves) {
    std::string text;
    for (const int move : moves) {
        if (!text.empty()) text += ',';
        text += move == kTurnMove ? std::string("T") : std::to_string(move);
    }
    return text;
}

}  // namespace wyndale::mediakit
