// The search as first written: every known tableau turned on each level, every pair expanded.
#include "FirstDeckSolver.h"

#include <algorithm>
#include <bit>

namespace wyndale::mediakit::test {

// A negative turn count clamps to 0 and anything past kStockTurns to kStockTurns. Covering masks
// are copied once per solver, not per deal.
FirstDeckSolver::FirstDeckSolver(int stockTurns) : stockTurns_(std::clamp(stockTurns, 0, kStockTurns)) {
    for (int p = 0; p < kTableauCards; ++p) covering_[p] = TableauLayout::Get().CoveringCards(p);
}

// playableOnto_[rank] marks every position whose card is adjacent to rank, covered or not; HasPlay
// and ExpandFrom check covering later. Clearing the three containers keeps one deal's search from
// reaching the next.
void FirstDeckSolver::PrepareDeal(const Deal& deal) {
    deal_ = deal;
    for (int rank = 0; rank < kRanks; ++rank) {
        TableauMask cards = 0;
        for (int p = 0; p < kTableauCards; ++p) {
            if (TableauLayout::AreAdjacent(rank, deal[p])) cards |= TableauMask{1} << p;
        }
        playableOnto_[rank] = cards;
    }
    nodes_.clear();
    tableaus_.clear();
    seen_.Clear();
}

// seen_ maps a mask to its tableaus_ index. A new mask records this node as its first node, which
// TurnOnto later uses as parent. Returns false when that mask already had this waste rank on any
// level, so each pair is expanded once; levels run in order, so the earliest level keeps it.
bool FirstDeckSolver::AddNode(const Node& node) {
    const uint32_t next = static_cast<uint32_t>(nodes_.size());
    bool added = false;
    const uint32_t number = seen_.FindOrAdd(node.mask, static_cast<uint32_t>(tableaus_.size()), added);
    if (added) tableaus_.push_back(Reached{node.mask, static_cast<int32_t>(next), 0});
    Reached& reached = tableaus_[number];
    const uint32_t rankBit = 1u << node.rank;
    if ((reached.ranks & rankBit) != 0) return false;
    reached.ranks |= rankBit;
    nodes_.push_back(node);
    return true;
}

// A candidate is adjacent to rank and still on the tableau. It is playable only when none of its
// covering cards remain.
bool FirstDeckSolver::HasPlay(TableauMask mask, int rank) const {
    for (TableauMask candidates = mask & playableOnto_[rank]; candidates != 0; candidates &= candidates - 1) {
        if ((mask & covering_[std::countr_zero(candidates)]) == 0) return true;
    }
    return false;
}

void FirstDeckSolver::TurnOnto(int level) {
    const int rank = deal_[kFirstWastePosition + level] % kRanks;
    const auto level8 = static_cast<int8_t>(level);
    if (level == 0) {
        AddNode(Node{kFullTableau, static_cast<int8_t>(rank), kTurnedTo, level8, -1});
        return;
    }
    const uint32_t rankBit = 1u << rank;
    // Only tableaus known before this level are turned.
    const size_t known = tableaus_.size();  // tableaus reached on this level are not turned from
    for (size_t index = 0; index < known; ++index) {
        Reached& reached = tableaus_[index];
        if ((reached.ranks & rankBit) != 0) continue;
        reached.ranks |= rankBit;  // with no play the pair leads nowhere, now or later
        if (HasPlay(reached.mask, rank)) {
            // The parent is the mask's first node, not a node on the previous level. MovesTo turns
            // the level gap into turn moves: a mask first reached on level 1 and turned on level 4
            // gives three.
            nodes_.push_back(Node{reached.mask, static_cast<int8_t>(rank), kTurnedTo, level8, reached.firstNode});
        }
    }
}

int FirstDeckSolver::ExpandFrom(size_t first) {
    for (size_t index = first; index < nodes_.size(); ++index) {
        // A copy, since AddNode's push_back can move nodes_. The loop also walks nodes appended
        // during it, level by level breadth first.
        const Node node = nodes_[index];
        TableauMask candidates = node.mask & playableOnto_[node.rank];
        while (candidates != 0) {
            const int p = std::countr_zero(candidates);
            candidates &= candidates - 1;
            if ((node.mask & covering_[p]) != 0) continue;
            const TableauMask after = node.mask & ~(TableauMask{1} << p);
            const Node next{after, static_cast<int8_t>(deal_[p] % kRanks), static_cast<int8_t>(p), node.level,
                            static_cast<int32_t>(index)};
            if (!AddNode(next)) continue;
            // Returns the first node with an empty tableau; children keep their parent's level.
            if (after == 0) return static_cast<int>(nodes_.size() - 1);
        }
    }
    return -1;
}

std::vector<int> FirstDeckSolver::MovesTo(int node) const {
    std::vector<int> reversed;
    // Walks parent links back to the level-0 node, whose parent is -1, then reverses into playing
    // order.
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

Solution FirstDeckSolver::Solve(const Deal& deal) {
    PrepareDeal(deal);
    Solution solution;
    // Stopping at the first level that clears gives the earliest level; if none clears, the
    // default Solution is returned. statesVisited_ adds up across calls.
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

}  // namespace wyndale::mediakit::test
