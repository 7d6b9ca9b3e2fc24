/*
 * Picks a deck number for the level, fetches that file from the DeckSource, picks a deal index in
 * it and parses the deal's 52 values. DeckFile finds a deal's text through stored line-feed
 * offsets. Dealer feeds the previous deck number and deal index back into the choosers, so
 * consecutive deals avoid repeating them where possible.
 */
#include "game/cards/Dealer.h"

#include "game/cards/CardRules.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace wyndale {
namespace {

struct DeckRange {
    int base;   // first deck number
    int range;  // how many numbers from the base; below 1 means the base only
};

constexpr std::array<DeckRange, kLevels> kDeckRanges = {{{1, 0}, {1, 2}, {1, 8}, {5, 10}, {8, 7}}};
constexpr int kDeckRedraws = 256;  // further draws allowed to avoid the last deck
constexpr int kLargestNumber = 1'000'000;  // digits beyond this only make the value wrong

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string DeckFileName(int deckNumber) { return "Deck-" + std::to_string(deckNumber) + "Remaining.txt"; }

int ChooseDeckNumber(int level, int lastDeckNumber, tavn::RandomGenerator& random) {
    const DeckRange& deck = kDeckRanges[std::clamp(level, 0, kLevels - 1)];
    const uint32_t range = static_cast<uint32_t>(std::max(deck.range, 0));
    int number = deck.base + static_cast<int>(random.Next(range));
    for (int draw = 0; draw < kDeckRedraws && number == lastDeckNumber; ++draw) {
        number = deck.base + static_cast<int>(random.Next(range));
    }
    // A number outside 1..19 falls back to deck 1.
    return number < 1 || number > kDeckFiles ? 1 : number;
}

int ChooseDealIndex(int deals, int lastDealIndex, tavn::RandomGenerator& random) {
    const uint32_t count = static_cast<uint32_t>(std::max(deals, 0));
    int index = static_cast<int>(random.Next(count));
    while (deals > 1 && index == lastDealIndex) index = static_cast<int>(random.Next(count));
    return index;
}

DeckFile::DeckFile(std::string text) : text_(std::move(text)) {
    for (size_t feed = text_.find('\n'); feed != std::string::npos; feed = text_.find('\n', feed + 1)) {
        feeds_.push_back(feed);
    }
}

std::string_view DeckFile::DealText(int deal) const {
    if (deal < 0 || 2 * static_cast<size_t>(deal) > feeds_.size()) return {};
    // Deal d starts after line feed 2d - 1, the 2d-th one, so deal 2 starts after feeds_[3]. The
    // view runs to the end of the file, and ReadDeal takes only the first 52 numbers from it.
    const size_t start = deal == 0 ? 0 : feeds_[2 * static_cast<size_t>(deal) - 1] + 1;
    return std::string_view(text_).substr(start);
}

std::string_view DeckFile::NotesLine(int deal) const {
    const size_t first = 2 * static_cast<size_t>(deal);
    if (deal < 0 || first + 1 > feeds_.size()) return {};
    // The last notes line may have no line feed, and then it runs to the end of the text.
    const size_t end = first + 1 < feeds_.size() ? feeds_[first + 1] : text_.size();
    return std::string_view(text_).substr(feeds_[first] + 1, end - feeds_[first] - 1);
}

std::optional<Deal> ReadDeal(std::string_view text) {
    size_t cursor = 0;
    Deal deal{};
    std::bitset<kDealCards> dealt;
    for (int n = 0; n < kDealCards; ++n) {
        while (cursor < text.size() && !IsDigit(text[cursor])) ++cursor;
        if (cursor >= text.size()) return std::nullopt;
        int value = 0;
        for (size_t digit = cursor; digit < text.size() && IsDigit(text[digit]); ++digit) {
            // The cap keeps a long digit string from overflowing int. Any capped value is above 51
            // and is rejected below.
            value = std::min(value * 10 + (text[digit] - '0'), kLargestNumber);
        }
        if (value >= kDealCards || dealt[static_cast<size_t>(value)]) return std::nullopt;
        dealt[static_cast<size_t>(value)] = true;
        deal[n] = static_cast<uint8_t>(value);
        // The next number is looked for only after the next comma counted from this number's
        // start, so other digits before that comma are skipped. With no comma left, any card still
        // needed fails the read.
        const size_t comma = text.find(',', cursor);
        cursor = comma == std::string_view::npos ? text.size() : comma + 1;
    }
    return deal;
}

Dealer::Dealer(DeckSource& decks, tavn::RandomGenerator& random, std::function<void(const std::string&)> report)
    : decks_(decks), random_(random), report_(std::move(report)) {}

Deal Dealer::NextDeal(int level) {
    lastDeckNumber_ = ChooseDeckNumber(level, lastDeckNumber_, random_);
    lastDeck_ = decks_.Deck(lastDeckNumber_);
    // The deal index is chosen even when the file is missing, so lastDealIndex_ is still updated.
    lastDealIndex_ = ChooseDealIndex(lastDeck_ != nullptr ? lastDeck_->DealCount() : 0, lastDealIndex_, random_);
    if (lastDeck_ != nullptr) {
        if (const std::optional<Deal> deal = ReadDeal(lastDeck_->DealText(lastDealIndex_))) return *deal;
    }
    if (report_) {
        report_((lastDeck_ != nullptr ? "no whole deal " + std::to_string(lastDealIndex_) + " in " : "cannot read ") +
                DeckFileName(lastDeckNumber_));
    }
    return Deal{};
}

}  // namespace wyndale
