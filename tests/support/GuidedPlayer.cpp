/*
 * Drives the program's window as a player would, and judges each touch by re-reading the recall
 * record until the event it caused appears. Game, RecordCount, CurrentDeal and WaitForEvent read
 * the folder afresh on each call, so nothing is cached between them; the player keeps only the
 * terminal and the folder. The touching methods note the record count before they touch and search
 * only from there on, so an older record of the same event is not taken as the answer. The deal
 * and prize answers first wait for their offer, then touch until the answer record follows.
 */
#include "support/GuidedPlayer.h"

#include "game/cards/CardRules.h"
#include "game/gamescreen/GamePresentation.h"

#include <charconv>
#include <thread>

namespace wyndale::test {
namespace {

constexpr std::string_view kStockTurnMove = "T";
constexpr int kCardTopInset = 15;  // pixels below a card's top edge: no card of the row below reaches there
constexpr auto kNewDealWait = 15s;

// The centre of the stock area, halved in integers.
ScreenPoint StockPoint() { return {(kStockArea.left + kStockArea.right) / 2, (kStockArea.top + kStockArea.bottom) / 2}; }

}  // namespace

// Splits on commas and reads each item as a stock turn or a tableau position: "12,T,3" gives
// position 12, a turn, then position 3. An empty line gives an empty list, not nothing. A trailing
// comma ends the loop and is accepted, but an empty item inside, as in "12,,3", fails to read and
// makes the whole line nothing.
std::optional<std::vector<LineMove>> ReadLine(std::string_view line) {
    std::vector<LineMove> moves;
    while (!line.empty()) {
        const size_t comma = line.find(',');
        const std::string_view move = line.substr(0, comma);
        line = comma == std::string_view::npos ? std::string_view{} : line.substr(comma + 1);
        if (move == kStockTurnMove) {
            moves.push_back({true, -1});
            continue;
        }
        int position = -1;
        const auto [end, error] = std::from_chars(move.data(), move.data() + move.size(), position);
        // Rejects an item with no digits, one with characters after the number such as "12x", and
        // any position outside 0 to kTableauCards - 1.
        if (error != std::errc{} || end != move.data() + move.size() || position < 0 || position >= kTableauCards) {
            return std::nullopt;
        }
        moves.push_back({false, position});
    }
    return moves;
}

GuidedPlayer::GuidedPlayer(tavn::test::TerminalPlayer& terminal, std::string recallFolder)
    : terminal_(terminal), folder_(std::move(recallFolder)) {}

std::optional<RecalledGame> GuidedPlayer::Game() const {
    std::string error;
    // A reading error is dropped: an unreadable or empty record counts the same as no game. The
    // last game read is taken as the newest.
    std::optional<RecallReading> reading = ReadGameRecall(folder_, 1, &error);
    if (!reading || reading->games.empty()) return std::nullopt;
    return std::move(reading->games.back());
}

size_t GuidedPlayer::RecordCount() const {
    const std::optional<RecalledGame> game = Game();
    return game ? game->records.size() : 0;
}

std::optional<RecallRecord> GuidedPlayer::WaitForEvent(std::string_view event, size_t from, std::chrono::milliseconds limit) const {
    std::optional<RecallRecord> found;
    // Polls until the predicate holds or the limit passes; found is set only when a matching
    // record is seen, so a timeout returns nothing.
    tavn::test::WaitUntil(
        [&] {
            const std::optional<RecalledGame> game = Game();
            if (!game) return false;
            for (size_t index = from; index < game->records.size(); ++index) {
                if (game->records[index].event == event) {
                    found = game->records[index];
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

std::optional<RecalledDeal> GuidedPlayer::CurrentDeal() const {
    const std::optional<RecalledGame> game = Game();
    if (!game || game->deals.empty()) return std::nullopt;
    return game->deals.back();
}

std::optional<RecallRecord> GuidedPlayer::TouchUntil(int x, int y, std::string_view event, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The start index is taken once, before the first touch, so a record caused by any of the
    // repeated touches counts.
    const size_t from = RecordCount();
    // Touches at least once even when the limit has already passed; each touch waits up to
    // kTouchAnswer for its record, and touching stops at the deadline or when the program stops
    // running.
    do {
        terminal_.Touch(x, y);
        if (std::optional<RecallRecord> record = WaitForEvent(event, from, kTouchAnswer)) return record;
    } while (std::chrono::steady_clock::now() < deadline && terminal_.Running());
    return std::nullopt;
}

bool GuidedPlayer::WaitForOpenDeal(std::chrono::milliseconds limit) const {
    return tavn::test::WaitUntil(
        [&] {
            const std::optional<RecalledDeal> deal = CurrentDeal();
            return deal && !deal->accepted;
        },
        limit);
}

bool GuidedPlayer::AnswerDeal(bool accept, std::chrono::milliseconds limit) {
    // Waits for the offer on its own 15 s bound; the limit only bounds the touching that follows.
    if (!WaitForOpenDeal(kNewDealWait)) return false;
    const ScreenPoint point = accept ? kAcceptPoint : kRejectPoint;
    const std::optional<RecallRecord> answer = TouchUntil(point.x, point.y, recall_event::kDealAnswer, limit);
    // An answer record for the other side, for example "rejected" after a touch on Accept, counts
    // as failure.
    return answer && answer->Text("answer") == (accept ? "accepted" : "rejected");
}

std::optional<RecallRecord> GuidedPlayer::TouchCard(int position) {
    const TouchRect& card = TableauTouchRect(position);
    const size_t from = RecordCount();
    // Touches inside the card's top strip, where no card of the row below lies over it.
    terminal_.Touch((card.left + card.right) / 2, card.top + kCardTopInset);
    // One touch only, with no retry; a touch that causes no record within kTouchAnswer gives
    // nothing.
    return WaitForEvent(recall_event::kTouch, from, kTouchAnswer);
}

std::optional<RecallRecord> GuidedPlayer::TurnStock(std::chrono::milliseconds limit) {
    const ScreenPoint point = StockPoint();
    return TouchUntil(point.x, point.y, recall_event::kStock, limit);
}

size_t GuidedPlayer::Play(const std::vector<LineMove>& moves) {
    size_t played = 0;
    for (const LineMove& move : moves) {
        if (move.stockTurn) {
            // Uses TurnStock's default limit.
            if (!TurnStock()) break;
        } else {
            const std::optional<RecallRecord> touch = TouchCard(move.position);
            // A touch that was recorded but did not play the card ends the line too.
            if (!touch || touch->Text("result") != "played") break;
        }
        ++played;
    }
    return played;
}

bool GuidedPlayer::AnswerPrize(bool collect, std::chrono::milliseconds limit) {
    const bool offerOpen = tavn::test::WaitUntil(
        [&] {
            const std::optional<RecalledGame> game = Game();
            // The offer must be the last record, so an offer that already has its answer after it
            // does not count as open.
            return game && !game->records.empty() && game->records.back().event == recall_event::kPrizeOffer;
        },
        kNewDealWait);
    if (!offerOpen) return false;
    const ScreenPoint point = collect ? kYesPoint : kNoPoint;
    const std::optional<RecallRecord> answer = TouchUntil(point.x, point.y, recall_event::kPrizeAnswer, limit);
    return answer && answer->Text("answer") == (collect ? "collected" : "gambled");
}

}  // namespace wyndale::test
