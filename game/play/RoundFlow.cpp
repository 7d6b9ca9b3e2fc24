/*
 * Holds one game's state between the card table, the dealer and the money rules, and turns the
 * table's score into the next step: another round, a retry, the end of the game or a prize.
 * StartGame picks the level and the first target that the later calls use; DealRound, CheckTouch
 * and EndRound then follow round by round, with Gamble or a payment after a passed prize round.
 */
#include "game/play/RoundFlow.h"

#include "game/GameSettingsDefinition.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wyndale {
namespace {

constexpr std::array<double, kLevels> kTickPeriods = {0.6, 0.75, 0.7, 0.9, 1.0};
constexpr int kPriceSection = 0;

}  // namespace

double TickPeriod(int level) { return kTickPeriods[static_cast<size_t>(std::clamp(level, 0, kLevels - 1))]; }

int TicksLeftAfter(double seconds, int level) {
    const double ticks = std::floor(std::max(seconds, 0.0) / TickPeriod(level));
    // At level 0 (0.6 s a tick), 3 s gives 5 ticks and leaves 69 of 75; past 44.4 s none are left,
    // and the outer max keeps the count from going negative.
    return std::max(kGameTicks - 1 - static_cast<int>(std::min(ticks, static_cast<double>(kGameTicks))), 0);
}

double RoundSeconds(int level) { return (kGameTicks - 1) * TickPeriod(level); }

int BonusTicksStep(int ticksLeft) { return ticksLeft > 4 ? 5 : 1; }

void BookPaidGame(tavn::Journal& journal, tavn::GameSettingsFile& settings, int level) {
    journal.Add("Total Game Plays", 1);
    journal.Add("Game Plays", "Level " + std::to_string(level), 1);
    // The stake is the price of section 0, charged to every section's balance.
    settings.ChargeStake(tavn::GameSettingsFile::kAllSections, settings.PriceOfPlay(kPriceSection));
}

RoundFlow::RoundFlow(MoneyRules& money, CardTable& table, Dealer& dealer, tavn::Journal& journal)
    : money_(money), table_(table), dealer_(dealer), journal_(journal) {}

void RoundFlow::StartGame(uint32_t recordRun) {
    level_ = money_.ChooseLevel();
    round_ = 0;
    prizeStep_ = 0;
    prizeMode_ = false;
    retryLeft_ = true;
    qualified_ = false;
    tokenVisible_ = false;
    table_.StartGame(level_, recordRun);
    target_ = NextTarget(level_, 0, true, money_.Books().random);
}

void RoundFlow::DealRound() {
    table_.Deal(dealer_.NextDeal(level_));
    qualified_ = false;
    ++round_;
}

void RoundFlow::StartRound() { tokenVisible_ = money_.Books().variables.GetVariable(kAllowTicketVariable).has_value(); }

bool RoundFlow::TryWinTicket() {
    if (!money_.TryWinTicket(tokenVisible_)) return false;
    tokenVisible_ = false;
    return true;
}

bool RoundFlow::CheckQualified() {
    // qualified_ makes this true only once per round; DealRound clears it.
    if (qualified_ || table_.Score() < target_) return false;
    qualified_ = true;
    return true;
}

RoundFlow::AfterTouch RoundFlow::CheckTouch() {
    // The cashpot is checked before the round's end, so a touch that both reaches it and ends the
    // round reports the hit.
    if (money_.CashpotReached(table_.Score())) return AfterTouch::CashpotHit;
    if (!table_.RoundOver()) return AfterTouch::Play;
    if (table_.Cleared()) {
        journal_.Add("3 Towers completed", 1);
        return AfterTouch::Cleared;
    }
    journal_.Add("No plays available", 1);
    return AfterTouch::NoMorePlays;
}

void RoundFlow::TimedOut() { journal_.Add("Timed Out", 1); }

uint32_t RoundFlow::RoundBonus(int ticksLeft) const {
    if (!table_.Cleared()) return 0;
    return static_cast<uint32_t>(std::max(ticksLeft, 0)) * kPointsPerTickLeft +
           static_cast<uint32_t>(std::max(table_.CardsLeft(), 0)) * kPointsPerCardLeft;
}

RoundFlow::RoundEnd RoundFlow::EndRound() {
    if (table_.Score() < target_) {
        if (round_ <= 1 && retryLeft_) {
            retryLeft_ = false;
            return RoundEnd::TryAgain;
        }
        return RoundEnd::GameOver;
    }
    prizeMode_ = true;
    // With the retry unused, a passed round 2 first leads to a prize; after a retry it is round 3.
    const bool prizeRound = retryLeft_ ? round_ >= 2 : round_ >= 3;
    if (!prizeRound) {
        target_ = NextTarget(level_, table_.Score(), false, money_.Books().random);
        return RoundEnd::NextRound;
    }
    return PaidAtOnce(Prize()) ? RoundEnd::PayPrize : RoundEnd::OfferPrize;
}

void RoundFlow::Gamble() {
    // The target starts from the current score; the first-round draw applies only while no round
    // has been dealt.
    target_ = NextTarget(level_, table_.Score(), round_ == 0, money_.Books().random);
    ++prizeStep_;
}

int32_t RoundFlow::Pay() { return money_.PayWinnings(table_.Score(), prizeStep_, level_); }

RoundFlow::Payment RoundFlow::PayWinnings() {
    Payment payment;
    // Read before paying, because a cashpot payment restarts the cashpot and a payment removes the
    // won tickets variable.
    payment.cashpot = money_.CashpotReached(table_.Score());
    payment.tickets = money_.TicketsWon().value_or(0);
    payment.amount = Pay();
    return payment;
}

void RoundFlow::EndGame() {
    // In a ticket game, tickets still waiting go to the bank with no amount.
    money_.PayTicketsOnly();
    journal_.Add("Round Achieved", round_);
}

}  // namespace wyndale
