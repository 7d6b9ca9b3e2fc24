// A game with every kind of event, written through the recall as the game screen writes it, and
// the values a reader must find in it again.
#pragma once

#include "game/recall/GameRecall.h"

#include <numeric>
#include <string>

namespace wyndale::test {

// The deal whose card at position p is (p * 7 + first) mod 52: every value once.
inline Deal TestDeal(int first) {
    Deal deal{};
    for (int position = 0; position < kDealCards; ++position) {
        deal[position] = static_cast<uint8_t>((position * 7 + first) % kDealCards);
    }
    return deal;
}

// A best line as a deck file may hold it, with a space, an escape mark and a carriage return.
inline const std::string kTestBestLine = "27,26,T,25 %x\r";

// A rejected deal and an accepted one, touches both ways, a stock turn, a hint, a cleared round
// with a prize offer that is gambled, a second round that pays, and the end.
inline void PlayTestGame(GameRecall& recall) {
    recall.GameStarted(2, 1500, 100);
    recall.Dealt(1, 3, 17, TestDeal(5), kTestBestLine);
    recall.DealAnswered(false);
    recall.Dealt(1, 4, 2, TestDeal(11), "1,2,3");
    recall.DealAnswered(true);
    recall.CardTouched(27, 38, true, 120);
    recall.CardTouched(3, 50, false, 95);
    recall.StockTurned(12, 70);
    recall.HintShown(2);
    recall.RoundEnded(RoundEnding::Cleared, 300, 1800, RoundOutcome::OfferPrize, 2100);
    recall.PrizeOffered(0, 100);
    recall.PrizeAnswered(false);
    recall.Dealt(2, 9, 0, TestDeal(23), "");
    recall.DealAnswered(true);
    recall.RoundEnded(RoundEnding::TimedOut, 0, 2200, RoundOutcome::PayPrize, 0);
    recall.Paid(250, 1, false);
    recall.GameEnded(2200, 2);
}

}  // namespace wyndale::test
