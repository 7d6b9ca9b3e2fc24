// A light copy of the tableau for looking ahead: which cards are still on the table, the card
// values and the waste value, with plays that change nothing but this copy. Players and hints
// search with it; the card table itself stays the one record of a round.
#pragma once

#include "game/cards/TableauLayout.h"

#include <array>

namespace wyndale {

class TableauView {
public:
    TableauView(const std::array<int, kTableauCards>& values, TableauMask onTable, int wasteValue);

    // Cards on the table, uncovered and a rank away from the waste card.
    TableauMask Playable() const;
    // Plays the card onto the waste pile of this copy; the caller checks that it is playable.
    void Play(int position);
    // A stock card was turned onto the waste pile.
    void SetWasteValue(int value) { wasteValue_ = value; }
    // Length of the longest run of plays from here without a stock turn, looking at no more than
    // budget positions, and the first card of that run (-1 when nothing is playable).
    int LongestRun(int& firstCard, int budget);

    TableauMask OnTable() const { return onTable_; }
    int WasteValue() const { return wasteValue_; }

private:
    int Search(int& budget, int* firstCard);  // firstCard: where the longest run starts, or none

    std::array<TableauMask, kRanks> byRank_{};  // positions holding each rank
    TableauMask onTable_;                       // positions still on the table
    int wasteValue_;                            // value on the waste pile
    std::array<int, kTableauCards> values_;     // card value at each tableau position
};

}  // namespace wyndale
