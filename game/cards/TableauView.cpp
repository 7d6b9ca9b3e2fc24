/*
 * Answers play questions with bit masks. byRank_ marks each tableau position by rank and onTable_
 * marks the cards still present. Playable intersects the waste card's neighbouring ranks with
 * onTable_ and drops covered cards. Search tries plays depth first, restoring the view after each
 * one.
 */
#include "game/cards/TableauView.h"

#include <bit>
#include <cstddef>

namespace wyndale {

TableauView::TableauView(const std::array<int, kTableauCards>& values, TableauMask onTable, int wasteValue)
    : onTable_(onTable), wasteValue_(wasteValue), values_(values) {
    for (int position = 0; position < kTableauCards; ++position) {
        byRank_[static_cast<std::size_t>(values[position] % kRanks)] |= TableauMask{1} << position;
    }
}

TableauMask TableauView::Playable() const {
    const int rank = wasteValue_ % kRanks;
    const TableauMask neighbours = byRank_[static_cast<std::size_t>((rank + 1) % kRanks)] |
                                   byRank_[static_cast<std::size_t>((rank + kRanks - 1) % kRanks)];
    const TableauLayout& layout = TableauLayout::Get();
    TableauMask playable = 0;
    for (TableauMask rest = onTable_ & neighbours; rest != 0; rest &= rest - 1) {
        const int position = std::countr_zero(rest);
        if ((layout.CoveringCards(position) & onTable_) == 0) playable |= TableauMask{1} << position;
    }
    return playable;
}

void TableauView::Play(int position) {
    onTable_ &= ~(TableauMask{1} << position);
    wasteValue_ = values_[position];
}

int TableauView::LongestRun(int& firstCard, int budget) {
    firstCard = -1;
    return Search(budget, &firstCard);
}

int TableauView::Search(int& budget, int* firstCard) {
    // Each call spends one unit of a budget shared by the whole search, so the result is the
    // longest run found before the budget runs out.
    if (budget-- <= 0) return 0;
    const TableauMask onTable = onTable_;
    const int waste = wasteValue_;
    int best = 0;
    for (TableauMask rest = Playable(); rest != 0 && budget > 0; rest &= rest - 1) {
        const int position = std::countr_zero(rest);
        Play(position);
        const int run = 1 + Search(budget, nullptr);
        onTable_ = onTable;
        wasteValue_ = waste;
        // The strict > keeps the lowest position among equally long runs, and firstCard is set
        // only at the top level.
        if (run > best) {
            best = run;
            if (firstCard != nullptr) *firstCard = position;
        }
    }
    return best;
}

}  // namespace wyndale
