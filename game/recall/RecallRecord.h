// One line of the recall record, as the writer formats it and every reader parses it:
//
//   <game> <record> <time> <event> <name>=<value> ... crc=<checksum>
//
// game counts the games on record, record counts the lines of one game from 0, time is the local
// time written ("2026-12-13T10:04:21.125"), and the checksum is the CRC-32 (8 lower-case hex
// digits) of everything before " crc=". A value holds no space: every byte that is no printable
// character, and '%' itself, is written as '%' and two hex digits, so outside text (the deck
// maker's notes) cannot break a line. A line that does not parse or whose checksum disagrees was
// torn or damaged and is no record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wyndale {

// The events of a game as the record names them.
namespace recall_event {
constexpr std::string_view kStart = "start";               // level, target, price
constexpr std::string_view kDeal = "deal";                 // round, deck, index, cards, best
constexpr std::string_view kDealAnswer = "deal-answer";    // answer: accepted or rejected
constexpr std::string_view kTouch = "touch";               // position, card, result, score
constexpr std::string_view kStock = "stock";               // waste, score
constexpr std::string_view kHint = "hint";                 // left
constexpr std::string_view kRoundEnd = "round-end";        // ending, bonus, score, outcome, next-target
constexpr std::string_view kPrizeOffer = "prize-offer";    // step, amount
constexpr std::string_view kPrizeAnswer = "prize-answer";  // answer: collected or gambled
constexpr std::string_view kPaid = "paid";                 // amount, tickets, cashpot
constexpr std::string_view kEnd = "end";                   // score, rounds
}  // namespace recall_event

struct RecallField {
    std::string name;   // e.g. "score"
    std::string value;  // as given, unescaped
};

struct RecallRecord {
    uint64_t game = 0;                // the game's number on this terminal's record
    uint32_t sequence = 0;            // the record's place in its game, from 0
    std::string time;                 // when it was written, local time
    std::string event;                // one of recall_event, or an event this build does not know
    std::vector<RecallField> fields;  // the event's values in the order written

    std::optional<std::string_view> Text(std::string_view name) const;  // nothing when absent
    std::optional<int64_t> Number(std::string_view name) const;         // nothing when absent or no number
};

// The record as one line, checksum and line feed included.
std::string FormatRecallLine(const RecallRecord& record);
// The record of a line (its line feed left off), or nothing for a torn or damaged line.
std::optional<RecallRecord> ParseRecallLine(std::string_view line);

}  // namespace wyndale
