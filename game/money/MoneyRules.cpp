/*
 * Keeps the cashpot and pays prizes against two payout balances in the game settings: the
 * cashpot's balance decides whether the cashpot is switched off, restarted or left to fall, and
 * the main balance sets the level. PrepareCashpot ends every path by telling the host to show or
 * hide the cashpot. PayWinnings books a payment and saves the settings and the journal before it
 * hands the amount to the bank. The golden ticket lives in three run-time variables: the ticket
 * game, the allow switch and the tickets won.
 */
#include "game/money/MoneyRules.h"

#include "game/GameSettingsDefinition.h"
#include "game/cards/CardRules.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <cmath>

namespace wyndale {
namespace {

constexpr int kPriceSection = 0;
constexpr uint32_t kStartingCashpotValue = 750'000;   // points of a fresh cashpot
constexpr int32_t kCashpotPrizeAtStandardPrice = 2500;
constexpr float kOverPaidCashpot = 1000.0f;           // x f: a balance this high switches it off
constexpr uint32_t kSlowFallAbove = 500'000;          // values above fall slowly ...
constexpr uint32_t kSlowFall = 975;                   // ... while the balance is short by less than a prize
constexpr uint32_t kFastFall = 25'000;
constexpr uint32_t kLowestCashpotValue = 125'000;
// Next(100) is compared with 5, so a fall starts only on a draw of at most 5; once started it
// stays on until the cashpot is restarted or switched off.
constexpr uint32_t kFallingChances = 100;             // a draw of 0..5 of 100 starts the fall
constexpr uint32_t kFallingStarts = 5;

}  // namespace

MoneyRules::MoneyRules(MoneyBooks books, MoneyHost& host, std::optional<std::string> priceSetting)
    : books_(books), host_(host), priceSetting_(std::move(priceSetting)) {}

void ApplyPriceOfPlaySetting(const std::optional<std::string>& setting, tavn::GameSettingsFile& settings) {
    if (setting && tavn::ReadLong(*setting) != kStandardPrice) settings.SetPriceOfPlay(kPriceSection, kReducedPrice);
}

void MoneyRules::ApplyPriceRule() { ApplyPriceOfPlaySetting(priceSetting_, books_.settings); }

int32_t MoneyRules::PriceOfPlay() const { return books_.settings.PriceOfPlay(kPriceSection); }

int MoneyRules::ChooseLevel() const { return std::clamp(books_.settings.Level(kMainVariable), 0, kLevels - 1); }

void MoneyRules::RestartCashpot() {
    ApplyPriceRule();
    // At price 50 the prize is 1250 pence; the max keeps a negative scaled amount from wrapping in
    // the unsigned field.
    books_.saved.cashpotPrize = static_cast<uint32_t>(std::max(ScaledAmount(kCashpotPrizeAtStandardPrice, PriceOfPlay()), 0));
    books_.saved.cashpotValue = kStartingCashpotValue;
    books_.saved.cashpotFalling = 0;
    // A price so low that the prize is 0 leaves the cashpot off rather than restarting forever.
    PrepareCashpot(false);
}

void MoneyRules::PrepareCashpot() { PrepareCashpot(true); }

void MoneyRules::PrepareCashpot(bool mayRestart) {
    const float balance = books_.settings.Balance(kCashpotVariable);
    // The over-paid threshold scales with the price: 1000 at price 100, 500 at price 50.
    if (kOverPaidCashpot * PriceFactor(PriceOfPlay()) <= balance) {
        SwitchCashpotOff();
    } else if (!CashpotActive() && balance <= 0) {
        if (mayRestart) {
            RestartCashpot();
            // RestartCashpot has already shown or hidden the cashpot through
            // PrepareCashpot(false), so the display step below is skipped.
            return;
        }
    } else if (balance < 0) {
        // Only a running cashpot gets here, because an inactive one with a negative balance took
        // the branch above; a fall that has just started lowers nothing until the next game.
        if (books_.saved.cashpotFalling != 0) {
            LowerFallingCashpot(balance);
        } else if (books_.random.Next(kFallingChances) <= kFallingStarts) {
            books_.saved.cashpotFalling = 1;
        }
    }
    if (CashpotActive()) {
        host_.CashpotShown(books_.saved.cashpotValue, books_.saved.cashpotPrize);
    } else {
        host_.CashpotHidden();
    }
}

void MoneyRules::SwitchCashpotOff() {
    books_.saved.cashpotPrize = 0;
    books_.saved.cashpotValue = 0;
    books_.saved.cashpotFalling = 0;
    host_.WriteSaveData();
}

void MoneyRules::LowerFallingCashpot(float balance) {
    const float onePrize = static_cast<float>(std::abs(ScaledAmount(kCashpotPrizeAtStandardPrice, PriceOfPlay())));
    uint32_t& value = books_.saved.cashpotValue;
    // At price 100 one prize is 2500: a value of 750,000 with a balance of -1000 falls by 975 to
    // 749,025, while a balance of -3000 makes it fall by 25,000.
    const uint32_t fall = value > kSlowFallAbove && balance > -onePrize ? kSlowFall : kFastFall;
    // The value never goes below 125,000: 140,000 falling by 25,000 stops at 125,000.
    value = value > kLowestCashpotValue + fall ? value - fall : kLowestCashpotValue;
}

int32_t MoneyRules::PayWinnings(uint32_t score, int prizeStep, int level) {
    int32_t amount = 0;
    if (CashpotReached(score)) {
        amount = static_cast<int32_t>(books_.saved.cashpotPrize);
        books_.journal.Add("Cashpot Won", 1);
        books_.journal.Add("Cashpot Value", amount);
        books_.settings.AddToBalance(kCashpotVariable, static_cast<float>(amount));
        host_.SaveGameSettings();
        host_.CashpotFlashed();
        // The restart comes before the bank payment and resets the cashpot record, so
        // CashpotReached is false after this call.
        RestartCashpot();
    } else {
        amount = PrizeForStep(prizeStep);
        books_.journal.Add("Cash Won", "Level " + std::to_string(level), amount);
        books_.settings.AddToBalance(kMainVariable, static_cast<float>(amount));
        host_.SaveGameSettings();
    }
    books_.journal.Add("Total Cash Won", amount);
    // The books count the payment before it goes out: a power cut while the host banks it cannot
    // leave a prize the host paid that the journal never saw.
    host_.SaveJournal();
    const std::optional<int32_t> tickets = TicketsWon();
    host_.AddBank(amount, tickets.value_or(0));
    // The won count is removed only after the bank got it, and only in a ticket game, because
    // TicketsWon is empty otherwise.
    if (tickets) books_.variables.RemoveVariable(kTicketsWonVariable);
    return amount;
}

void MoneyRules::PayTicketsOnly() {
    const std::optional<int32_t> tickets = TicketsWon();
    if (!tickets) return;
    host_.AddBank(0, *tickets);
    books_.variables.RemoveVariable(kTicketsWonVariable);
}

bool MoneyRules::TryWinTicket(bool tokenVisible) {
    if (!tokenVisible || !books_.variables.GetVariable(kAllowTicketVariable)) return false;
    books_.variables.SetVariable(kTicketsWonVariable, "1");
    books_.variables.RemoveVariable(kAllowTicketVariable);
    host_.TicketWon();
    return true;
}

std::optional<int32_t> MoneyRules::TicketsWon() const {
    if (!books_.variables.GetVariable(kTicketGameVariable)) return std::nullopt;
    const std::optional<std::string> won = books_.variables.GetVariable(kTicketsWonVariable);
    if (!won) return std::nullopt;
    return static_cast<int32_t>(tavn::ReadLong(*won));
}

}  // namespace wyndale
