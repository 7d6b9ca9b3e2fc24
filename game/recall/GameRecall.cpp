/*
 * Turns game events into recall records and appends each one, durably, to the live segment file in
 * the folder. The constructor scans the newest segments once to learn the live segment number, how
 * many games it holds, the highest game number and whether its text ends in a torn line. Every
 * event method then funnels through Append, which opens a new game number when none is open,
 * formats and writes the line and, when a new segment has just begun, deletes the older ones.
 * GameStarted and GameEnded close the current game so the next record starts a fresh one.
 */
#include "game/recall/GameRecall.h"

#include "game/recall/RecallReader.h"
#include "sys/FileIo.h"

#include <algorithm>
#include <concepts>
#include <cstdio>

namespace wyndale {
namespace {

namespace event = recall_event;

// Formats the clock reading as year-month-day, a 'T', then hours, minutes, seconds and
// milliseconds, zero-padded to four digits for the year, three for milliseconds and two otherwise.
std::string TimeText(const tavn::sys::LocalTime& time) {
    char text[48];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", unsigned{time.year}, unsigned{time.month},
                  unsigned{time.day}, unsigned{time.hour}, unsigned{time.minute}, unsigned{time.second},
                  unsigned{time.millisecond});
    return text;
}

// Any integral value is written in decimal; a bool would also match here and read "1" or "0", so
// Paid passes the cashpot flag through YesNo instead.
template <std::integral Number>
RecallField Field(const char* name, Number value) {
    return {name, std::to_string(value)};
}

// Text values, string literals such as "accepted" included, take this overload because a character
// pointer is not integral.
RecallField Field(const char* name, std::string_view value) { return {name, std::string(value)}; }

// Card values in deal order, comma separated with no spaces; ParseCards in the reader expects
// exactly this form and 52 values.
std::string CardsText(const Deal& deal) {
    std::string text;
    for (const uint8_t value : deal) {
        if (!text.empty()) text += ',';
        text += std::to_string(value);
    }
    return text;
}

// A value outside the listed enumerators falls through the switch and is recorded as "unknown"
// rather than leaving the field empty.
std::string_view EndingName(RoundEnding ending) {
    switch (ending) {
        case RoundEnding::Cleared: return "cleared";
        case RoundEnding::NoMorePlays: return "no-more-plays";
        case RoundEnding::TimedOut: return "timed-out";
        case RoundEnding::CashpotHit: return "cashpot-hit";
    }
    return "unknown";
}

// Same fallback as EndingName for an outcome the switch does not list.
std::string_view OutcomeName(RoundOutcome outcome) {
    switch (outcome) {
        case RoundOutcome::TryAgain: return "try-again";
        case RoundOutcome::GameOver: return "game-over";
        case RoundOutcome::NextRound: return "next-round";
        case RoundOutcome::OfferPrize: return "offer-prize";
        case RoundOutcome::PayPrize: return "pay-prize";
    }
    return "unknown";
}

std::string_view YesNo(bool yes) { return yes ? "yes" : "no"; }

}  // namespace

GameRecall::GameRecall(std::filesystem::path folder, Report report, const tavn::sys::TimeSource& clock)
    : folder_(std::move(folder)), report_(std::move(report)), clock_(&clock) {
    // Runs before any record is written, so numbering carries on from the records already on disk
    // instead of restarting at game 1.
    FindLiveSegment();
}

void GameRecall::FindLiveSegment() {
    std::string error;
    const auto segments = ListRecallSegments(folder_, &error);
    // A folder that does not exist yet is no complaint, since it is made on the first write; only
    // one that exists but cannot be listed is reported. With no segments at all the defaults
    // stand: segment 1, no games, last game 0.
    if (!segments && tavn::sys::PathExists(folder_.string())) Complain(error);
    if (!segments || segments->empty()) return;
    segment_ = segments->back().number;
    // Only the last two segments are read: the live one may hold no intact record yet, and the one
    // before still gives the highest game number. An unreadable file is skipped.
    const size_t newest = std::min<size_t>(segments->size(), 2);
    for (size_t i = segments->size() - newest; i < segments->size(); ++i) {
        const auto bytes = tavn::sys::ReadFileBytes((*segments)[i].path.string());
        if (!bytes) continue;
        const RecallSegmentText text =
            ParseRecallSegment(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        const std::set<uint64_t> games = GameNumbers(text.records);
        if (!games.empty()) lastGame_ = std::max(lastGame_, *games.rbegin());
        if ((*segments)[i].number == segment_) {
            // Counts distinct game numbers in the live segment, so events recorded outside a game,
            // which form games of their own, count toward the hundred too.
            gamesInSegment_ = static_cast<int>(games.size());
            lineBreakOwed_ = text.endsInsideLine;
        }
    }
}

void GameRecall::GameStarted(int level, uint32_t target, int32_t priceOfPlay) {
    // Closing any open game here makes the start record always open a new game number, even when
    // the previous game never recorded its end.
    gameOpen_ = false;
    Append(event::kStart, {Field("level", level), Field("target", target), Field("price", priceOfPlay)});
}

void GameRecall::Dealt(int round, int deckNumber, int dealIndex, const Deal& deal, std::string_view bestLine) {
    Append(event::kDeal, {Field("round", round), Field("deck", deckNumber), Field("index", dealIndex),
                          Field("cards", CardsText(deal)), Field("best", bestLine)});
}

void GameRecall::DealAnswered(bool accepted) {
    Append(event::kDealAnswer, {Field("answer", accepted ? "accepted" : "rejected")});
}

void GameRecall::CardTouched(int position, int value, bool played, uint32_t score) {
    Append(event::kTouch, {Field("position", position), Field("card", value),
                           Field("result", played ? "played" : "wrong"), Field("score", score)});
}

void GameRecall::StockTurned(int wasteValue, uint32_t score) {
    Append(event::kStock, {Field("waste", wasteValue), Field("score", score)});
}

void GameRecall::HintShown(int hintsLeft) { Append(event::kHint, {Field("left", hintsLeft)}); }

void GameRecall::RoundEnded(RoundEnding ending, uint32_t bonus, uint32_t score, RoundOutcome outcome,
                            uint32_t nextTarget) {
    Append(event::kRoundEnd, {Field("ending", EndingName(ending)), Field("bonus", bonus), Field("score", score),
                              Field("outcome", OutcomeName(outcome)), Field("next-target", nextTarget)});
}

void GameRecall::PrizeOffered(int prizeStep, int32_t amount) {
    Append(event::kPrizeOffer, {Field("step", prizeStep), Field("amount", amount)});
}

void GameRecall::PrizeAnswered(bool collected) {
    Append(event::kPrizeAnswer, {Field("answer", collected ? "collected" : "gambled")});
}

void GameRecall::Paid(int32_t amount, int32_t tickets, bool cashpot) {
    Append(event::kPaid, {Field("amount", amount), Field("tickets", tickets), Field("cashpot", YesNo(cashpot))});
}

void GameRecall::GameEnded(uint32_t score, int rounds) {
    Append(event::kEnd, {Field("score", score), Field("rounds", rounds)});
    // After closing, any later event opens a game of its own instead of joining this one.
    gameOpen_ = false;
}

bool GameRecall::OpenGame() {
    // Example: with 100 games already in segment 4, this game becomes the first of segment 5; that
    // file starts empty, so no line break is owed there.
    const bool newSegment = gamesInSegment_ >= kGamesPerSegment;
    if (newSegment) {
        ++segment_;
        gamesInSegment_ = 0;
        lineBreakOwed_ = false;
    }
    ++lastGame_;
    ++gamesInSegment_;
    // Sequence numbers restart at 0 for every game; the reader works out lost records from the
    // gaps in them.
    nextSequence_ = 0;
    gameOpen_ = true;
    return newSegment;
}

void GameRecall::DeleteOldSegments() {
    const auto segments = ListRecallSegments(folder_, nullptr);
    if (!segments) return;
    for (const RecallSegment& segment : *segments) {
        // Segments come sorted oldest first, so the loop stops at the first one to keep. With
        // segment_ 5, segments 1 to 3 are deleted and 4 and 5 remain; a listing failure deletes
        // nothing.
        if (segment.number + 1 >= segment_) break;
        if (!tavn::sys::RemoveFile(segment.path.string())) Complain("cannot delete " + segment.path.string());
    }
}

// Events before a game's start, or after its end, are kept as a game of their own, so nothing is
// lost and nothing is mixed into another game.
void GameRecall::Append(std::string_view eventName, std::vector<RecallField> fields) {
    // The short-circuit means OpenGame runs only when no game is open, and segment_ changes only
    // there, so one game's records never straddle two segments.
    const bool newSegment = !gameOpen_ && OpenGame();
    const RecallRecord record{lastGame_, nextSequence_++, TimeText(clock_->LocalNow()), std::string(eventName),
                              std::move(fields)};
    // After a torn or failed write the file may end mid-line; the leading line feed closes that
    // line so the new record starts on its own, and the torn part reads back as one damaged line.
    const std::string text = (lineBreakOwed_ ? "\n" : "") + FormatRecallLine(record);
    const std::filesystem::path path = folder_ / RecallSegmentName(segment_);
    std::string failure;
    // Making the folder before each write lets the first record be written on a fresh folder; a
    // failure here shows up as a failed append.
    tavn::sys::MakeDirectory(folder_.string());
    const bool written = tavn::sys::AppendDurably(
        path.string(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &failure);
    // Only the first of a run of failed writes is reported; failing_ stays set until a write
    // succeeds, and the record that failed is not retried.
    if (!written && !failing_) Complain("cannot record the game's " + record.event + " in " + path.string() + ": " + failure);
    failing_ = !written;
    lineBreakOwed_ = !written;
    // Old segments are pruned only when a new segment begins, after its first record has been
    // written.
    if (newSegment) DeleteOldSegments();
}

void GameRecall::Complain(const std::string& message) const {
    // With no report callback, complaints are dropped.
    if (report_) report_(message);
}

}  // namespace wyndale
