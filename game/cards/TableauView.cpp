#include "game/cards/TableauView.h"

#include <bit>

namespace wyndale {

TableauMask TableauView::Playable() const {
    const TableauLayout& layout = TableauLayout::Get();
    TableauMask playable = 0;
    for (TableauMask rest = onTable_; rest != 0; rest &= rest - 1) {
        const int position = std::countr_zero(rest);
        if ((layout.CoveringCards(position) & onTable_) == 0 && TableauLayout::AreAdjacent(wasteValue_, values_[position])) {
            playable |= TableauMask{1} << position;
        }
    }
    return playable;
}

void TableauView::Play(int position) {
    onTable_ &= ~(TableauMask{1} << position);
    wasteValue_ = values_[position];
}

int TableauView::LongestRun(int& firstCard, int budget) const {
    firstCard = -1;
    int best = 0;
    for (TableauMask rest = Playable(); rest != 0 && budget > 0; rest &= rest - 1) {
        const int position = std::countr_zero(rest);
        TableauView next = *this;
        next.Play(position);
        const int run = 1 + next.Search(budget);
        if (run > best) {
            best = run;
            firstCard = position;
        }
    }
    return best;
}

int TableauView::Search(int& budget) const {
    if (--budget <= 0) return 0;
    int best = 0;
    for (TableauMask rest = Playable(); rest != 0 && budget > 0; rest &= rest - 1) {
        TableauView next = *this;
        next.Play(std::countr_zero(rest));
        const int run = 1 + next.Search(budget);
        if (run > best) best = run;
    }
    return best;
}

}  // namespace wyndale
