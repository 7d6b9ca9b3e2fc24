// A player who knows the cards: follows a game of the running program through its recall record
// (the variable folder's "Recall-NNNNNN.txt") and touches the window where a player would, each
// touch waiting for the record of what it caused before the next. Knows nothing of the host
// platform: the money side is the test's.
#pragma once

#include "game/recall/RecallReader.h"
#include "support/TerminalPlayer.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wyndale::test {

using namespace std::chrono_literals;

// One move of a deal's best line: a tableau position to play, or a stock turn.
struct LineMove {
    bool stockTurn = false;
    int position = -1;  // tableau position 0..27 when not a stock turn
};
// The moves of a line as the deck maker writes it ("12,T,3"); nothing when it does not read.
std::optional<std::vector<LineMove>> ReadLine(std::string_view line);

class GuidedPlayer {
public:
    static constexpr auto kTouchAnswer = 1500ms;  // time a touch's record may take to appear

    GuidedPlayer(tavn::test::TerminalPlayer& terminal, std::string recallFolder = "variable");

    // The newest game on the record, read afresh; none before its first record.
    std::optional<RecalledGame> Game() const;
    // Records of the newest game so far.
    size_t RecordCount() const;
    // Waits for a record of the event at or after record `from` of the newest game; the first found.
    std::optional<RecallRecord> WaitForEvent(std::string_view event, size_t from, std::chrono::milliseconds limit) const;
    // The deal laid last, once its record is there.
    std::optional<RecalledDeal> CurrentDeal() const;

    // Waits for a deal whose offer is still open (its record there, no answer yet).
    bool WaitForOpenDeal(std::chrono::milliseconds limit) const;
    // Answers the deck offer of the current deal: touches "Accept" or "Reject" until the answer is
    // on the record (the offer only takes touches once the round's play has begun).
    bool AnswerDeal(bool accept, std::chrono::milliseconds limit = 10s);
    // Touches tableau position 0..27 in the part of its card no lower row overlaps; the touch
    // record it caused, or none.
    std::optional<RecallRecord> TouchCard(int position);
    // Touches the stock until a card is turned (touches are ignored while the waste card still
    // moves); the stock record, or none.
    std::optional<RecallRecord> TurnStock(std::chrono::milliseconds limit = 6s);
    // Plays the moves in order, each one's record awaited before the next; the moves played
    // before the first that failed (all of them when none failed).
    size_t Play(const std::vector<LineMove>& moves);
    // Waits for the prize offer to be the last record, then touches "YES" (collect) or "NO"
    // (gamble) until the answer is on the record.
    bool AnswerPrize(bool collect, std::chrono::milliseconds limit = 10s);

    tavn::test::TerminalPlayer& Terminal() const { return terminal_; }

private:
    // Touches the point until a record of the event follows; that record, or none.
    std::optional<RecallRecord> TouchUntil(int x, int y, std::string_view event, std::chrono::milliseconds limit);

    tavn::test::TerminalPlayer& terminal_;  // the program's window
    std::string folder_;                    // where the recall record lies
};

}  // namespace wyndale::test
