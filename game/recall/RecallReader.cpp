/*
 * Reads the recall folder back: it finds the segment files by name, splits each file's text into
 * checked records, counts what could not be read, and groups the records by game into summaries.
 * ReadGameRecall drives this, reading segments newest first until enough distinct games are found,
 * then keeping the last requested number. The writer in GameRecall uses the same listing, naming
 * and parsing to find where to carry on.
 */
#include "game/recall/RecallReader.h"

#include "sys/FileIo.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <system_error>

namespace wyndale {
namespace {

constexpr std::string_view kSegmentPrefix = "Recall-";
constexpr std::string_view kSegmentSuffix = ".txt";

// The segment number a file name stands for, or nothing for any other file.
std::optional<uint64_t> SegmentNumber(std::string_view name) {
    // Example: "Recall-000042.txt" gives 42; an empty number, trailing characters, a sign, a value
    // beyond 64 bits or 0 all give nothing, so other files in the folder are ignored.
    if (!name.starts_with(kSegmentPrefix) || !name.ends_with(kSegmentSuffix)) return std::nullopt;
    const std::string_view digits =
        name.substr(kSegmentPrefix.size(), name.size() - kSegmentPrefix.size() - kSegmentSuffix.size());
    uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number == 0) {
        return std::nullopt;
    }
    return number;
}

// The 52 values of a deal's "cards" field; nothing unless there are exactly 52 bytes' worth.
std::optional<Deal> ParseCards(std::string_view text) {
    const auto values = tavn::SplitText(',', text);
    // Each value must fit a byte: from_chars into the uint8_t slot fails on anything above 255,
    // and any bad value rejects the whole deal, leaving cardsRead false.
    if (!values || values->size() != kDealCards) return std::nullopt;
    Deal cards{};
    for (int position = 0; position < kDealCards; ++position) {
        const std::string& value = (*values)[position];
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), cards[position]);
        if (value.empty() || error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    }
    return cards;
}

// An absent field, or one that is not a number, reads as 0; the cast narrows the 64-bit value to
// the summary's type.
template <typename Number>
Number NumberOf(const RecallRecord& record, std::string_view name) {
    return static_cast<Number>(record.Number(name).value_or(0));
}

RecalledDeal DealOf(const RecallRecord& record) {
    RecalledDeal deal;
    deal.round = NumberOf<int>(record, "round");
    deal.deckNumber = NumberOf<int>(record, "deck");
    deal.dealIndex = NumberOf<int>(record, "index");
    // The other fields are read even when the cards are not, so a deal with damaged cards still
    // shows where it came from.
    if (const auto cards = ParseCards(record.Text("cards").value_or(""))) {
        deal.cards = *cards;
        deal.cardsRead = true;
    }
    deal.bestLine = record.Text("best").value_or("");
    return deal;
}

// Takes the record's values into the game's summary.
void Take(RecalledGame& game, const RecallRecord& record) {
    namespace event = recall_event;
    // Events not listed here (touches, stock turns, hints, round ends, prize offers and answers)
    // leave the summary unchanged but stay in the game's records.
    if (record.event == event::kStart) {
        game.started = true;
        game.startedAt = record.time;
        game.level = NumberOf<int>(record, "level");
        game.target = NumberOf<uint32_t>(record, "target");
        game.priceOfPlay = NumberOf<int32_t>(record, "price");
    } else if (record.event == event::kDeal) {
        game.deals.push_back(DealOf(record));
    } else if (record.event == event::kDealAnswer && !game.deals.empty()) {
        game.deals.back().accepted = record.Text("answer") == "accepted";
    } else if (record.event == event::kPaid) {
        // Several paid records in one game add up.
        game.paid += NumberOf<int32_t>(record, "amount");
        game.tickets += NumberOf<int32_t>(record, "tickets");
    } else if (record.event == event::kEnd) {
        game.ended = true;
        game.finalScore = NumberOf<uint32_t>(record, "score");
        game.rounds = NumberOf<int>(record, "rounds");
    }
}

RecalledGame GameOf(uint64_t number, std::vector<RecallRecord> records) {
    RecalledGame game;
    game.number = number;
    std::set<uint32_t> sequences;
    for (const RecallRecord& record : records) {
        Take(game, record);
        sequences.insert(record.sequence);
    }
    // Records lost after the last surviving one cannot be seen. Example: sequences 0, 1 and 3 give
    // 4 written and 3 read, so 1 missing; a repeated sequence counts once.
    const uint64_t written = sequences.empty() ? 0 : uint64_t{*sequences.rbegin()} + 1;
    game.missingRecords = static_cast<int>(written - sequences.size());
    game.records = std::move(records);
    return game;
}

// The records grouped by game, in the order the games first appear.
std::vector<RecalledGame> GroupByGame(const std::vector<RecallRecord>& records) {
    std::vector<uint64_t> order;
    // The map gathers each game's records wherever they appear, while order keeps the games in the
    // order their first record was read.
    std::map<uint64_t, std::vector<RecallRecord>> byGame;
    for (const RecallRecord& record : records) {
        auto& gameRecords = byGame[record.game];
        if (gameRecords.empty()) order.push_back(record.game);
        gameRecords.push_back(record);
    }
    std::vector<RecalledGame> games;
    for (const uint64_t number : order) games.push_back(GameOf(number, std::move(byGame[number])));
    return games;
}

}  // namespace

std::set<uint64_t> GameNumbers(const std::vector<RecallRecord>& records) {
    std::set<uint64_t> games;
    for (const RecallRecord& record : records) games.insert(record.game);
    return games;
}

// Zero-padded to six digits, e.g. 1 gives "Recall-000001.txt"; larger numbers simply grow longer,
// and ListRecallSegments orders by number, not name, so the width never decides the order.
std::string RecallSegmentName(uint64_t number) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%06llu", static_cast<unsigned long long>(number));
    return std::string(kSegmentPrefix) + digits + std::string(kSegmentSuffix);
}

std::optional<std::vector<RecallSegment>> ListRecallSegments(const std::filesystem::path& folder, std::string* error) {
    std::error_code code;
    std::vector<RecallSegment> segments;
    // The error_code overloads keep a listing failure from throwing; a failure at the start or
    // midway ends the loop and the whole listing is given up.
    for (std::filesystem::directory_iterator entry(folder, code), end; !code && entry != end; entry.increment(code)) {
        if (const auto number = SegmentNumber(entry->path().filename().string())) {
            segments.push_back({*number, entry->path()});
        }
    }
    if (code) {
        if (error != nullptr) *error = "cannot read the folder " + folder.string() + ": " + code.message();
        return std::nullopt;
    }
    // Sorting by number puts the oldest first, which the writer's pruning loop and the reader's
    // newest-first walk both rely on.
    std::ranges::sort(segments, {}, &RecallSegment::number);
    return segments;
}

RecallSegmentText ParseRecallSegment(std::string_view text) {
    RecallSegmentText parsed;
    // Empty text does not count as ending inside a line; the writer uses this flag to decide
    // whether it owes a line feed.
    parsed.endsInsideLine = !text.empty() && !text.ends_with('\n');
    size_t start = 0;
    while (start < text.size()) {
        const size_t feed = text.find('\n', start);
        // Text after the last line feed is never parsed, even if only its line feed is missing.
        if (feed == std::string_view::npos) {
            ++parsed.damagedLines;  // the torn last line
            break;
        }
        const std::string_view line = text.substr(start, feed - start);
        start = feed + 1;
        if (line.empty()) continue;  // left by a writer that closed a torn line
        if (auto record = ParseRecallLine(line)) {
            parsed.records.push_back(std::move(*record));
        } else {
            ++parsed.damagedLines;
        }
    }
    return parsed;
}

std::optional<RecallReading> ReadGameRecall(const std::filesystem::path& folder, size_t count, std::string* error) {
    const auto segments = ListRecallSegments(folder, error);
    if (!segments) return std::nullopt;
    RecallReading reading;
    std::vector<RecallRecord> records;  // of the segments read, oldest first
    // Segments are walked newest first and reading stops once the records hold count distinct
    // games; a count of 0 reads nothing. An unreadable segment adds no games, so the walk goes on
    // to older ones.
    for (auto segment = segments->rbegin(); segment != segments->rend() && GameNumbers(records).size() < count; ++segment) {
        const auto bytes = tavn::sys::ReadFileBytes(segment->path.string());
        if (!bytes) {
            reading.unreadableSegments.push_back(segment->path.filename().string());
            continue;
        }
        RecallSegmentText parsed = ParseRecallSegment(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        reading.damagedLines += parsed.damagedLines;
        // Each older segment's records go in front, keeping the whole list oldest first across
        // segments.
        records.insert(records.begin(), std::make_move_iterator(parsed.records.begin()),
                       std::make_move_iterator(parsed.records.end()));
    }
    std::vector<RecalledGame> games = GroupByGame(records);
    // The oldest segment read may bring more games than asked for; only the last count are kept.
    // Example: count 3 with games 98 to 102 read keeps 100, 101 and 102.
    const size_t first = games.size() > count ? games.size() - count : 0;
    reading.games.assign(std::make_move_iterator(games.begin() + static_cast<std::ptrdiff_t>(first)),
                         std::make_move_iterator(games.end()));
    return reading;
}

}  // namespace wyndale
