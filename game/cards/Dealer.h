// Deals come from the deck files "Deck-1Remaining.txt" to "Deck-19Remaining.txt": the level picks
// the file (avoiding the previous file where it can), a random deal of the file is taken (never
// the previous deal's index when the file holds more than one), and its 52 card values are read.
#pragma once

#include "base/RandomGenerator.h"
#include "game/cards/TableauLayout.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wyndale {

constexpr int kDeckFiles = 19;  // deck numbers 1..19

// A deck file's text, two lines per deal: the deal's 52 values, then a line the rules do not
// read (the deck maker's best line of moves). Deal d begins after the 2d-th line feed.
class DeckFile {
public:
    explicit DeckFile(std::string text);

    int DealCount() const { return static_cast<int>(feeds_.size() / 2); }
    // The text from deal d's start to the end; empty for a deal the file does not hold.
    std::string_view DealText(int deal) const;
    // The second line of deal d; empty when there is none.
    std::string_view NotesLine(int deal) const;

private:
    std::string text_;           // the whole file
    std::vector<size_t> feeds_;  // offset of every line feed
};

// Where the deck files come from; the source keeps them (none: the file cannot be read).
class DeckSource {
public:
    virtual ~DeckSource() = default;
    virtual const DeckFile* Deck(int deckNumber) = 0;
};

// The member name of deck file n.
std::string DeckFileName(int deckNumber);

// The level's deck number, drawn again (at most 256 more times) while it equals the last one.
int ChooseDeckNumber(int level, int lastDeckNumber, tavn::RandomGenerator& random);
// A deal index below the count, not the last one when there is more than one deal.
int ChooseDealIndex(int deals, int lastDealIndex, tavn::RandomGenerator& random);
// The 52 values at the start of the text, each number found by skipping what is not a digit.
// Nothing when fewer than 52 numbers are there, a value is no card (0..51) or a card repeats.
std::optional<Deal> ReadDeal(std::string_view dealText);

class Dealer {
public:
    // report receives a message for every deck file that cannot give a deal.
    Dealer(DeckSource& decks, tavn::RandomGenerator& random, std::function<void(const std::string&)> report = {});

    // The next deal for the level. A deck file that cannot be read or holds no whole deal gives
    // the deal of all zeros (nothing can be played) and is reported.
    Deal NextDeal(int level);

    int LastDeckNumber() const { return lastDeckNumber_; }
    int LastDealIndex() const { return lastDealIndex_; }
    // The file of the last deal, or none.
    const DeckFile* LastDeck() const { return lastDeck_; }

private:
    DeckSource& decks_;                                // where the deck files come from
    tavn::RandomGenerator& random_;                    // the engine's generator
    std::function<void(const std::string&)> report_;   // error reports, or none
    int lastDeckNumber_ = -1;                          // previous deal's deck file, for the run
    int lastDealIndex_ = -1;                           // previous deal's index, across files
    const DeckFile* lastDeck_ = nullptr;               // previous deal's file
};

}  // namespace wyndale
