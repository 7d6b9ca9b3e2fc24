// Reads the recall record back: the segment files of a folder ("Recall-000001.txt", ... each
// holding the lines of at most a hundred games), their records, and the last games as structured
// data. A torn or damaged line is skipped and counted; the lines around it are kept.
#pragma once

#include "game/cards/TableauLayout.h"
#include "game/recall/RecallRecord.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wyndale {

struct RecallSegment {
    uint64_t number = 0;          // the segment's place in the record, from 1
    std::filesystem::path path;   // its file
};

// A segment's text taken apart into records.
struct RecallSegmentText {
    std::vector<RecallRecord> records;  // every whole, intact line, in order
    int damagedLines = 0;               // torn or damaged lines skipped
    bool endsInsideLine = false;        // the text does not end with a line feed
};

struct RecalledDeal {
    int round = 0;                   // the round the deal was laid for
    int deckNumber = 0;              // the deck file it came from, 1..19
    int dealIndex = 0;               // its index in that file
    Deal cards{};                    // card value at each deal position
    bool cardsRead = false;          // the record held 52 card values
    std::string bestLine;            // the deck maker's best line of moves
    std::optional<bool> accepted;    // the player's answer, once given
};

struct RecalledGame {
    uint64_t number = 0;              // the game's number on the record
    bool started = false;             // its start record was read
    std::string startedAt;            // when it started
    int level = 0;                    // the game's level
    uint32_t target = 0;              // the first round's target
    int32_t priceOfPlay = 0;          // the stake in pence
    std::vector<RecalledDeal> deals;  // every deal laid, rejected ones included
    int32_t paid = 0;                 // pence paid out in the game
    int32_t tickets = 0;              // tickets paid out in the game
    bool ended = false;               // its end record was read
    uint32_t finalScore = 0;          // the score at the end
    int rounds = 0;                   // rounds played
    std::vector<RecallRecord> records;  // every record of the game read, in order
    int missingRecords = 0;           // records of the game that were lost to damage
};

struct RecallReading {
    std::vector<RecalledGame> games;              // the last games, oldest first
    int damagedLines = 0;                         // torn or damaged lines skipped in the files read
    std::vector<std::string> unreadableSegments;  // segment files that did not open
};

// The file name of a segment.
std::string RecallSegmentName(uint64_t number);
// The folder's segments, oldest first; nothing, with the reason, when the folder cannot be listed.
std::optional<std::vector<RecallSegment>> ListRecallSegments(const std::filesystem::path& folder, std::string* error);
// The records of a segment file's text.
RecallSegmentText ParseRecallSegment(std::string_view text);
// The game numbers the records belong to.
std::set<uint64_t> GameNumbers(const std::vector<RecallRecord>& records);
// The last `count` games of the folder's record; nothing, with the reason, when the folder is
// missing or cannot be listed.
std::optional<RecallReading> ReadGameRecall(const std::filesystem::path& folder, size_t count, std::string* error);

}  // namespace wyndale
