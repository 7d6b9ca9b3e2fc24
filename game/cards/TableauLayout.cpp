// The layout mask laid out row by row, and the covering rule: a card in rows 0..2 lies under the
// cards in the next row at its own column and the column after it.
#include "game/cards/TableauLayout.h"

namespace wyndale {

namespace {

// Columns that receive a card, row by row; the deal fills them in this order.
constexpr std::array<std::array<bool, kGridColumns>, kGridRows> kLayoutMask = {{
    {true, false, false, true, false, false, true, false, false, false},
    {true, true, false, true, true, false, true, true, false, false},
    {true, true, true, true, true, true, true, true, true, false},
    {true, true, true, true, true, true, true, true, true, true},
}};

}  // namespace

const TableauLayout& TableauLayout::Get() {
    static const TableauLayout layout;
    return layout;
}

TableauLayout::TableauLayout() {
    int position = 0;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            grid_[row][column] = kLayoutMask[row][column] ? position : -1;
            if (kLayoutMask[row][column]) cells_[position++] = Cell{row, column};
        }
    }
    for (int p = 0; p < kTableauCards; ++p) {
        const Cell cell = cells_[p];
        if (cell.row + 1 >= kGridRows) continue;
        for (int column = cell.column; column <= cell.column + 1 && column < kGridColumns; ++column) {
            const int above = grid_[cell.row + 1][column];
            if (above >= 0) covering_[p] |= TableauMask{1} << above;
        }
    }
}

}  // namespace wyndale
