// The decisions of one game, round by round, without a screen: the level and targets, dealing,
// what a touch leads to (the cashpot, a cleared tableau, no plays left), the end-of-round bonus,
// retry or game over, when a prize is offered and when it is paid at once, gambling, payment and
// the game's end. The game screen paces and shows them; the payout simulator runs them as fast
// as it can. Both call the same code.
#pragma once

#include "game/cards/CardTable.h"
#include "game/cards/Dealer.h"
#include "game/money/MoneyRules.h"

#include <cstdint>

namespace wyndale {

constexpr int kGameTicks = 75;  // ticks of the game timer in a round

// Seconds per game-timer tick at the level.
double TickPeriod(int level);
// Ticks left this long after the deck was accepted; the first tick is counted at acceptance.
int TicksLeftAfter(double seconds, int level);
// Seconds from the deck's acceptance to the time-out.
double RoundSeconds(int level);

// Ticks the bonus count takes in one step: five while more than four are left, then one by one.
int BonusTicksStep(int ticksLeft);

// The stakes of a game begin: the play is counted under the level and the stake charged to the
// payout balances.
void BookPaidGame(tavn::Journal& journal, tavn::GameSettingsFile& settings, int level);

class RoundFlow {
public:
    enum class AfterTouch { Play, CashpotHit, Cleared, NoMorePlays };
    enum class RoundEnd { TryAgain, GameOver, NextRound, OfferPrize, PayPrize };
    // What a payment paid.
    struct Payment {
        int32_t amount = 0;
        int32_t tickets = 0;   // golden tickets handed over with it
        bool cashpot = false;  // the cashpot rather than a prize of the ladder
    };

    RoundFlow(MoneyRules& money, CardTable& table, Dealer& dealer, tavn::Journal& journal);

    // Game start: the level from the balances, runs and score cleared, the first target.
    void StartGame(uint32_t recordRun);
    // A new round: the round count rises and a deal is laid.
    void DealRound();
    // A rejected deal is replaced without counting a round.
    void RejectDeal() { table_.Deal(dealer_.NextDeal(level_)); }
    // The round's texts appear: the golden ticket token shows when a ticket may be won.
    void StartRound();
    // The middle tower was completed (the table's GoldenTicketTry): a ticket while the token shows.
    bool TryWinTicket();
    // True the first time the score reaches the round's target.
    bool CheckQualified();

    // After each handled touch: the cashpot first, then the end of the round.
    AfterTouch CheckTouch();
    void TimedOut();
    // The bonus of the round just ended: time and cards left, for a cleared tableau only.
    uint32_t RoundBonus(int ticksLeft) const;
    // After the bonus was counted: what the round's score leads to.
    RoundEnd EndRound();
    // The answer to an offer: a new target for the next step of the ladder.
    void Gamble();
    // Pays the cashpot or the prize of the current step; the amount paid.
    int32_t Pay();
    // Pays as Pay does and tells what went with the amount.
    Payment PayWinnings();
    // The game is over: tickets not yet paid go to the bank, the rounds are counted.
    void EndGame();

    int Level() const { return level_; }
    int Round() const { return round_; }
    uint32_t Target() const { return target_; }
    int PrizeStep() const { return prizeStep_; }
    int32_t Prize() const { return money_.PrizeForStep(prizeStep_); }
    bool PrizeMode() const { return prizeMode_; }
    bool RetryLeft() const { return retryLeft_; }
    bool TokenVisible() const { return tokenVisible_; }

private:
    MoneyRules& money_;         // prizes, cashpot, payment
    CardTable& table_;          // the cards and the score
    Dealer& dealer_;            // deals from the deck files
    tavn::Journal& journal_;    // the play counters
    int level_ = 0;             // chosen at game start
    int round_ = 0;             // rounds dealt in this game
    uint32_t target_ = 0;       // score needed in this round
    int prizeStep_ = 0;         // position on the ladder
    bool prizeMode_ = false;    // a target was passed at a round end
    bool retryLeft_ = true;     // the qualifying round may be played again once
    bool qualified_ = false;    // this round's target was reached
    bool tokenVisible_ = false; // the golden ticket token shows
};

}  // namespace wyndale
