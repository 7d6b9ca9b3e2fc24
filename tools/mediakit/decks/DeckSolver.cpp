// Level-by-level search. A level is one waste position: its start nodes are the tableaus reached
// before it, each with the level's stock card turned onto the waste pile, and its other nodes
// follow by plays. The first level on which the empty tableau appears is the best clearing.
// Nodes carry their open cards, so a play is found with one mask and no covering test.
#include "decks/DeckSolver.h"

#include <algorithm>
#include <bit>

namespace wyndale::mediakit {

namespace {

constexpr TableauMask Bit(int position) { return TableauMask{1} << position; }

}  // namespace

DeckSolver::DeckSolver(int stockTurns) : stockTurns_(std::clamp(stockTurns, 0, kStockTurns)) {
    std::array<int, kTableauCards> supportCount{};
    for (int below = 0; below < kTableauCards; ++below) {
        const TableauMask covering = TableauLayout::Get().CoveringCards(below);
        for (TableauMask above = covering; above != 0; above &= above - 1) {
            const int card = std::countr_zero(above);
            supports_[card][supportCount[card]++] = Support{Bit(below), covering};
        }
    }
}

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
    nodes_.clear();
    tableaus_.clear();
    unplayed_.clear();
    seen_.Clear();
}

TableauMask DeckSolver::TakePlays(size_t tableau, int rank) {
    const TableauMask plays = unplayed_[tableau] & playableOnto_[rank];
    unplayed_[tableau] &= ~plays;
    return plays;
}

// Forced inline: nearly every play calls it, and as a call its register saves cost a tenth of the
// solve.
[[gnu::always_inline]] inline bool DeckSolver::AddNode(const Node& node) {
    const auto next = static_cast<int32_t>(nodes_.size());
    bool added = false;
    const uint32_t number = seen_.FindOrAdd(node.mask, static_cast<uint32_t>(tableaus_.size()), added);
    if (added) {
        tableaus_.push_back(Reached{node.mask, node.open, next});
        unplayed_.push_back(node.open);
    }
    const TableauMask plays = TakePlays(number, node.rank);
    if (!added && plays == 0) return false;
    nodes_.push_back(node);
    nodes_.back().plays = plays;  // set in place: a copy just written would wait on the store
    return true;
}

TableauMask DeckSolver::OpenAfter(const Node& node, int played) const {
    const TableauMask after = node.mask & ~Bit(played);
    TableauMask open = node.open & ~Bit(played);
    for (const Support& support : supports_[played]) {
        if ((after & support.covering) == 0) open |= support.card;
    }
    return open;
}

void DeckSolver::TurnOnto(int level) {
    const int rank = deal_[kFirstWastePosition + level] % kRanks;
    const auto rank8 = static_cast<int8_t>(rank);
    const auto level8 = static_cast<int8_t>(level);
    if (level == 0) {
        TableauMask open = 0;
        for (int p = 0; p < kTableauCards; ++p) {
            if (TableauLayout::Get().CoveringCards(p) == 0) open |= Bit(p);
        }
        AddNode(Node{kFullTableau, open, 0, -1, rank8, kTurnedTo, level8});
        return;
    }
    // Tableaus reached on this level are not turned from. The plays are taken in one pass with no
    // branch, as about half the tableaus have one; the nodes are made after.
    const TableauMask playable = playableOnto_[rank];
    const size_t known = unplayed_.size();
    turning_.resize(known);
    Turning* const turning = turning_.data();
    TableauMask* const unplayed = unplayed_.data();
    size_t count = 0;
    for (size_t index = 0; index < known; ++index) {
        const TableauMask plays = unplayed[index] & playable;
        unplayed[index] &= ~playable;
        turning[count] = Turning{static_cast<uint32_t>(index), plays};
        count += plays != 0 ? 1 : 0;
    }
    for (size_t k = 0; k < count; ++k) {
        const Reached& reached = tableaus_[turning_[k].tableau];
        nodes_.push_back(
            Node{reached.mask, reached.open, turning_[k].plays, reached.firstNode, rank8, kTurnedTo, level8});
    }
}

int DeckSolver::ExpandFrom(size_t first) {
    for (size_t index = first; index < nodes_.size(); ++index) {
        const Node node = nodes_[index];
        for (TableauMask plays = node.plays; plays != 0; plays &= plays - 1) {
            const int p = std::countr_zero(plays);
            const Node next{node.mask & ~Bit(p), OpenAfter(node, p), 0, static_cast<int32_t>(index), rankOf_[p],
                            static_cast<int8_t>(p), node.level};
            if (!AddNode(next)) continue;
            if (next.mask == 0) return static_cast<int>(nodes_.size() - 1);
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
    for (int level = 0; level <= stockTurns_; ++level) {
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
