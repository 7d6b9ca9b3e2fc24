// The tableau rules written out a second time for the kit's tests, the long way the game states
// them: a 4 by 10 grid of card values with -1 for empty cells, covering looked up by value, rank
// adjacency case by case, and the waste index stepping through the stock. The solver's bit masks
// are checked against it. Also reads deck file text the way the game's deal loader does.
#pragma once

#include "game/cards/TableauLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wyndale::mediakit::test {

class TableauRules {
public:
    // Deals the cards: tableau positions into the grid row by row over the layout mask, the
    // waste card at position 28. lastWaste is the last waste index a stock turn reaches.
    explicit TableauRules(const Deal& deal, int lastWaste = kLastWastePosition);

    bool IsCovered(int value) const;               // some cell below it still holds a card
    static bool AreAdjacent(int a, int b);         // ranks one apart, 0 and 12 included
    bool CanPlay(int position) const;              // on the table, uncovered, adjacent to the waste
    bool Play(int position);                       // false when not a legal play
    bool Turn();                                   // false when the stock is used up
    bool Cleared() const;                          // every grid cell empty
    int WasteIndex() const { return wasteIndex_; }
    int WasteValue() const { return wasteValue_; }
    int CardsRemaining() const { return kDealCards - 1 - wasteIndex_; }
    const Deal& Cards() const { return deal_; }
    // Everything that decides the future: the grid, the waste index and the waste value.
    std::string StateKey() const;

private:
    Deal deal_;                                              // values by deal position
    std::array<std::array<int8_t, kGridColumns>, kGridRows> grid_{};  // -1: empty
    std::array<bool, kTableauCards> onTable_{};              // tableau card not yet played
    int wasteIndex_ = kFirstWastePosition;                   // deal position of the waste card
    int wasteValue_ = 0;                                     // value on the waste pile
    int lastWaste_;                                          // stock turns stop here
};

// Plays the moves (tableau positions, kTurnMove for turns) from the deal; the cards remaining
// when they clear the tableau, or -1 when a move is illegal or the tableau is not cleared.
int ReplayMoves(const Deal& deal, const std::vector<int>& moves);

// The moves of a deck file's second line ("12,5,T,..."); nothing when a token is not a move.
bool ParseMoveLine(const std::string& line, std::vector<int>& moves);

// The deals of a deck file's text as the game reads them: deal d starts after the 2d-th line
// feed, and 52 numbers are read there, each after skipping what is not a digit.
std::vector<Deal> ReadDeals(const std::string& text);

// The second line of deal d (its moves), found by line feeds.
std::string MoveLine(const std::string& text, size_t deal);

// The most cards remaining over every way of playing the deal, by trying every legal move from
// every state (states seen before are not tried again); -1 when it cannot be cleared.
int BruteForceBestRemaining(const Deal& deal, int stockTurns);

// A deal built from the tableau values (positions 0..27) and the waste and stock values in
// order (positions 28..); the cards left over fill the rest in increasing order.
Deal BuildDeal(const std::vector<int>& tableau, const std::vector<int>& wasteAndStock);

}  // namespace wyndale::mediakit::test
