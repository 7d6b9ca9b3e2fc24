// The three-tower tableau shared by the game's rules and the media kit's deck grader: a deal of 52
// card values, the grid cell each of the 28 tableau positions is laid into, which positions lie on
// top of each one, and the rank rule for playing a card onto the waste card. Depends on nothing
// but the standard library.
#pragma once

#include <array>
#include <cstdint>

namespace wyndale {

constexpr int kDealCards = 52;            // card values 0..51, one of each in a deal
constexpr int kTableauCards = 28;         // deal positions 0..27 form the towers
constexpr int kFirstWastePosition = 28;   // the first waste card
constexpr int kLastWastePosition = 50;    // the last stock card; position 51 is never turned
constexpr int kStockTurns = kLastWastePosition - kFirstWastePosition;  // 22 turns
constexpr int kRanks = 13;                // rank = value mod 13
constexpr int kGridRows = 4;              // row 0 holds the peaks
constexpr int kGridColumns = 10;          // the bottom row is full

using Deal = std::array<uint8_t, kDealCards>;  // card value at each deal position
using TableauMask = uint32_t;                  // bit p set: tableau position p still lies on the table

constexpr TableauMask kFullTableau = (TableauMask{1} << kTableauCards) - 1;

// Cards remaining when the tableau is cleared with the waste card at this deal position.
constexpr int RemainingAt(int wastePosition) { return kDealCards - 1 - wastePosition; }

class TableauLayout {
public:
    // The one layout of the game.
    static const TableauLayout& Get();

    int Row(int position) const { return cells_[position].row; }        // 0 (peaks) to 3 (bottom)
    int Column(int position) const { return cells_[position].column; }  // 0 to 9
    // Positions of the cards lying on top of this one (in the row below it on screen).
    TableauMask CoveringCards(int position) const { return covering_[position]; }
    // The tableau position laid into the grid cell, or -1 for a cell the layout leaves empty.
    int PositionAt(int row, int column) const { return grid_[row][column]; }

    // True when the two values' ranks differ by one, ranks 0 and 12 counting as neighbours.
    static constexpr bool AreAdjacent(int a, int b) {
        const int difference = a % kRanks - b % kRanks;
        return difference == 1 || difference == -1 || difference == kRanks - 1 || difference == 1 - kRanks;
    }

private:
    TableauLayout();

    struct Cell {
        int row = 0;     // grid row
        int column = 0;  // grid column
    };

    std::array<Cell, kTableauCards> cells_{};                                  // cell of each position
    std::array<TableauMask, kTableauCards> covering_{};                        // cards on top of each
    std::array<std::array<int, kGridColumns>, kGridRows> grid_{};              // position in each cell
};

}  // namespace wyndale
