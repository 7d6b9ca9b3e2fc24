// What a round of the game needs besides the books: a deck file of one deal (the cards in deal
// order, then a best line), a host that only adds up what it was paid, and the round flow over them.
#pragma once

#include "game/MoneyBooksRig.h"
#include "game/cards/Dealer.h"
#include "game/money/MoneyRules.h"
#include "game/play/RoundFlow.h"

#include <string>

namespace wyndale::test {

struct OneDeck : DeckSource {
    DeckFile file{IdentityDealText()};
    static std::string IdentityDealText() {
        std::string text;
        for (int n = 0; n < kDealCards; ++n) text += std::to_string(n) + ",";
        return text + "\nbest line\n";
    }
    const DeckFile* Deck(int) override { return &file; }
};

struct QuietHost : MoneyHost {
    int32_t paid = 0;
    void AddBank(int32_t amount, int32_t) override { paid += amount; }
    void SaveGameSettings() override {}
    void SaveJournal() override {}
    void WriteSaveData() override {}
};

// The books with the money rules, a dealer of the one deal, the card table and the round flow.
struct RoundRig : MoneyBooksRig {
    explicit RoundRig(uint32_t seed) : MoneyBooksRig(seed) {}

    QuietHost host;
    MoneyRules money{Books(), host, std::nullopt};
    OneDeck decks;
    Dealer dealer{decks, random};
    CardTable table{random};
    RoundFlow flow{money, table, dealer, journal};
};

}  // namespace wyndale::test
