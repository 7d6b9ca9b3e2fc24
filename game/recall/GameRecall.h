// The recall record: what happened in each game, from its start, for an operator or an inspector
// (and for a test that needs to know the dealt cards). Records are appended as the game goes and
// never rewritten in place; the last games are kept across power cuts, a torn last record is
// ignored on reading.
#pragma once

#include "game/cards/TableauLayout.h"

#include <cstdint>
#include <filesystem>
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
    // folder: the variable folder the record files live in.
    explicit GameRecall(std::filesystem::path folder);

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
};

}  // namespace wyndale
