// The recall record: what happened in each game, from its start, for an operator or an inspector
// (and for a test that needs to know the dealt cards). Records are appended as the game goes and
// never rewritten in place; the last games are kept across power cuts, a torn last record is
// ignored on reading.
//
// Each event is one line (RecallRecord), written and flushed to disk before the call returns. The
// lines go to segment files in the variable folder; every hundred games a new segment begins and
// the one before the previous is deleted, so between 100 and 200 games are kept and a deletion
// never touches the segment being written. A run that finds the segment ending in a torn line
// closes that line with a line feed before its first record. RecallReader reads them back.
#pragma once

#include "game/cards/TableauLayout.h"
#include "game/recall/RecallRecord.h"
#include "sys/Clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wyndale {

// What ended a round's play.
enum class RoundEnding { Cleared, NoMorePlays, TimedOut, CashpotHit };
// What the round's score led to.
enum class RoundOutcome { TryAgain, GameOver, NextRound, OfferPrize, PayPrize };

class GameRecall {
public:
    static constexpr int kGamesPerSegment = 100;  // games in a segment before the next begins

    using Report = std::function<void(const std::string& message)>;

    // folder: the variable folder the record files live in (made when missing). report receives
    // a folder that exists but cannot be listed, the first of a run of failed writes and every
    // failed deletion; the clock stamps the records.
    explicit GameRecall(std::filesystem::path folder, Report report = {},
                        const tavn::sys::TimeSource& clock = tavn::sys::SystemClock());

    void GameStarted(int level, uint32_t target, int32_t priceOfPlay);
    // A deal was laid (a new round, or a rejected deal replaced): where it came from, its cards
    // by deal position and the deck maker's best line for it.
    void Dealt(int round, int deckNumber, int dealIndex, const Deal& deal, std::string_view bestLine);
    void DealAnswered(bool accepted);
    // A touch on tableau position (card value): played or wrong; the score after it.
    void CardTouched(int position, int value, bool played, uint32_t score);
    // A stock card was turned; the new waste value and the score after the penalties.
    void StockTurned(int wasteValue, uint32_t score);
    void HintShown(int hintsLeft);
    void RoundEnded(RoundEnding ending, uint32_t bonus, uint32_t score, RoundOutcome outcome, uint32_t nextTarget);
    void PrizeOffered(int prizeStep, int32_t amount);
    void PrizeAnswered(bool collected);
    void Paid(int32_t amount, int32_t tickets, bool cashpot);
    void GameEnded(uint32_t score, int rounds);

private:
    void FindLiveSegment();     // the newest segment, its games and the last game number on record
    bool OpenGame();            // the next game number; true when it begins a new segment
    void DeleteOldSegments();   // every segment before the one before the live one
    void Append(std::string_view event, std::vector<RecallField> fields);  // one record of the game
    void Complain(const std::string& message) const;

    std::filesystem::path folder_;      // where the segments live
    Report report_;                     // write failures, or none
    const tavn::sys::TimeSource* clock_;  // stamps the records
    uint64_t segment_ = 1;              // the live segment's number
    int gamesInSegment_ = 0;            // games begun in the live segment
    uint64_t lastGame_ = 0;             // the highest game number on record
    bool gameOpen_ = false;             // records go to game lastGame_
    uint32_t nextSequence_ = 0;         // the next record's place in its game
    bool lineBreakOwed_ = false;        // the live segment may end inside a torn line
    bool failing_ = false;              // the last write failed (and was reported)
};

}  // namespace wyndale
