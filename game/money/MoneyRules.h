// The money side of a game: the price rule, the level chosen from the "Main" balance, the
// cashpot kept in Save.dat and steered by the "Cashpot" balance, the payment of a prize or the
// cashpot into the bank with its journal counters, and the golden ticket. Payments, saves and
// the cashpot's display go out through MoneyHost; the screen and the simulator each supply one.
#pragma once

#include "base/RandomGenerator.h"
#include "base/SaveData.h"
#include "game/money/Prizes.h"
#include "persist/GameSettingsFile.h"
#include "persist/Journal.h"
#include "text/RunTimeVariables.h"

#include <cstdint>
#include <optional>
#include <string>

namespace wyndale {

constexpr const char* kTicketGameVariable = "GoldenTicketGame-Game";
constexpr const char* kAllowTicketVariable = "GoldenTicketGame-AllowTicket";
constexpr const char* kTicketsWonVariable = "GoldenTicketGame-TicketsWon";

class MoneyHost {
public:
    virtual ~MoneyHost() = default;
    virtual void AddBank(int32_t amount, int32_t tickets) = 0;  // through the platform link
    virtual void SaveGameSettings() = 0;
    virtual void SaveJournal() = 0;
    virtual void WriteSaveData() = 0;
    // The cashpot's texts: shown with the value and prize, hidden, or flashing after a hit.
    virtual void CashpotShown(uint32_t /*value*/, uint32_t /*prize*/) {}
    virtual void CashpotHidden() {}
    virtual void CashpotFlashed() {}
    virtual void TicketWon() {}  // the token spins away
};

// The stores the money rules read and change.
struct MoneyBooks {
    tavn::GameSettingsFile& settings;     // price of play and the payout balances
    tavn::Journal& journal;               // accounting counters
    tavn::SaveData& saved;                // the cashpot record
    tavn::RunTimeVariables& variables;    // the golden ticket switches
    tavn::RandomGenerator& random;        // the engine's generator
};

constexpr const char* kPriceOfPlaySetting = "PriceOfPlay";  // the operator's User.ini key

// A "PriceOfPlay" setting whose integer is not 100 sets the price to 50; no setting leaves it.
void ApplyPriceOfPlaySetting(const std::optional<std::string>& setting, tavn::GameSettingsFile& settings);

class MoneyRules {
public:
    // priceSetting: the operator's "PriceOfPlay" setting, when there is one.
    MoneyRules(MoneyBooks books, MoneyHost& host, std::optional<std::string> priceSetting);

    // Applies the operator's "PriceOfPlay" setting given at construction.
    void ApplyPriceRule();
    int32_t PriceOfPlay() const;
    const MoneyBooks& Books() const { return books_; }
    int32_t PrizeForStep(int step) const { return wyndale::PrizeForStep(step, PriceOfPlay()); }
    // The game's level from the "Main" balance: 0 (over-paid, hardest) .. 4 (under-paid, easiest).
    int ChooseLevel() const;

    // A fresh cashpot of 2500 x f pence at 750,000 points, then PrepareCashpot.
    void RestartCashpot();
    // Before each game: switch off an over-paid cashpot, start one when none runs and the
    // balance is not over-paid, and let a running one fall while the balance is short.
    void PrepareCashpot();
    bool CashpotActive() const { return books_.saved.cashpotPrize != 0 && books_.saved.cashpotValue != 0; }
    bool CashpotReached(uint32_t score) const { return CashpotActive() && score >= books_.saved.cashpotValue; }
    uint32_t CashpotValue() const { return books_.saved.cashpotValue; }
    uint32_t CashpotPrize() const { return books_.saved.cashpotPrize; }

    // Pays the cashpot when the score reaches it, otherwise the prize of the step; books it,
    // moves the balance it came from, saves the books and then hands the amount, with any golden
    // ticket, to the bank. The amount paid.
    int32_t PayWinnings(uint32_t score, int prizeStep, int level);
    // A ticket won in a game that paid nothing goes to the bank on its own.
    void PayTicketsOnly();
    // The middle tower's peak was played: one ticket per game, only while the token shows.
    bool TryWinTicket(bool tokenVisible);
    std::optional<int32_t> TicketsWon() const;  // tickets waiting for a payment, in a ticket game

private:
    void PrepareCashpot(bool mayRestart);
    void SwitchCashpotOff();
    void LowerFallingCashpot(float balance);

    MoneyBooks books_;                        // what the rules read and change
    MoneyHost& host_;                         // payments, saves, display
    std::optional<std::string> priceSetting_; // the operator's price setting
};

}  // namespace wyndale
