/*
 * Tests the money rules: the prize ladder, the drawing of round targets, choosing a level from the
 * main balance, the price setting, the cashpot's life, and the booking of payments and golden
 * tickets. FakeHost records every bank payment, save and cashpot display call that MoneyRules
 * makes. MoneyFixture builds MoneyRules over the rig's books, settings, journal, saved data and
 * random generator. Each test sets balances or saved cashpot fields first, then calls MoneyRules
 * and checks what reached the host, the journal and the settings.
 */
#include "game/money/MoneyRules.h"

#include "game/MoneyBooksRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wyndale {
namespace {

// One AddBank call. Defaulted equality lets a whole vector of payments be compared in one
// expectation.
struct Payment {
    int32_t amount, tickets;
    bool operator==(const Payment&) const = default;
};

// Stands in for the host. It counts settings saves and save-data writes, and tracks whether the
// cashpot is shown. It does not itself record journal saves.
struct FakeHost : MoneyHost {
    std::vector<Payment> payments;
    int settingsSaves = 0;
    int saveDataWrites = 0;
    bool shown = false;
    // Runs inside SaveJournal, so a test can inspect payments and counters at the exact moment the
    // journal is saved.
    std::function<void()> onJournalSave;
    void AddBank(int32_t amount, int32_t tickets) override { payments.push_back({amount, tickets}); }
    void SaveGameSettings() override { ++settingsSaves; }
    void SaveJournal() override {
        if (onJournalSave) onJournalSave();
    }
    void WriteSaveData() override { ++saveDataWrites; }
    void CashpotShown(uint32_t, uint32_t) override { shown = true; }
    void CashpotHidden() override { shown = false; }
};

// Seeds the books rig with 4242, so each test's random draws repeat from run to run.
struct MoneyFixture : ::testing::Test, test::MoneyBooksRig {
    FakeHost host;
    std::unique_ptr<MoneyRules> money;

    MoneyFixture() : MoneyBooksRig(4242) {}
    void SetUp() override { Make(std::nullopt); }
    // Replaces MoneyRules so a test can build it again with another price setting, after it has
    // changed the settings it reads.
    void Make(std::optional<std::string> priceSetting) {
        money = std::make_unique<MoneyRules>(Books(), host, std::move(priceSetting));
    }
    tavn::SaveData& Saved() { return services.Saved(); }
    // Value of one entry of a named journal counter; entry 0 unless another is given.
    int32_t Counter(const char* name, size_t entry = 0) { return journal.Read(name)->at(entry).value; }
    // Writes the saved cashpot directly, bypassing MoneyRules. The tests pass prize and value 0 to
    // stand for no cashpot running.
    void SetCashpot(uint32_t prize, uint32_t value, bool falling) {
        Saved().cashpotPrize = prize;
        Saved().cashpotValue = value;
        Saved().cashpotFalling = falling ? 1 : 0;
    }
};

// The ladder pays 0 below step 0 and 200 at step 0. It rises 200 a step to 1000 at step 4, then
// 100 a step, so step 19 is 1100 + 14 × 100 = 2500. Beyond step 19 it stays at 2500. A price of 50
// halves every amount. PaidAtOnce judges by the amount alone, so only the 2500 top qualifies here.
TEST(PrizesTest, LadderAmountsAtBothPrices) {
    struct Case {
        int step;
        int32_t price, prize;
    };
    const Case cases[] = {{-1, 100, 0},   {0, 100, 200},  {4, 100, 1000}, {5, 100, 1100}, {19, 100, 2500},
                          {25, 100, 2500}, {0, 50, 100},   {5, 50, 550},   {19, 50, 1250}, {30, 50, 1250}};
    for (const Case& c : cases) EXPECT_EQ(PrizeForStep(c.step, c.price), c.prize) << c.step << " at " << c.price;
    EXPECT_TRUE(PaidAtOnce(PrizeForStep(19, 100)));
    EXPECT_FALSE(PaidAtOnce(PrizeForStep(18, 100)));
    EXPECT_FALSE(PaidAtOnce(PrizeForStep(40, 50)));  // at 50 pence 1250 is still offered
}

// NextTarget returns the score passed in (1000) plus a drawn increment. The increment is a
// multiple of 5, in a range set by the level and by whether this is the game's first target. Seed
// 17 and 200 draws per case keep the check repeatable.
TEST(PrizesTest, TargetsAreScorePlusTheLevelsIncrementInFives) {
    struct Case {
        int level;
        bool first;
        uint32_t low, high;
    };
    const Case cases[] = {{0, true, 25000, 39995}, {0, false, 40000, 49995}, {2, true, 25000, 29995},
                          {2, false, 28000, 34995}, {4, true, 20000, 26995}, {4, false, 22000, 29995}};
    tavn::RandomGenerator random(17);
    for (const Case& c : cases) {
        for (int draw = 0; draw < 200; ++draw) {
            const uint32_t increment = NextTarget(c.level, 1000, c.first, random) - 1000;
            EXPECT_EQ(increment % 5, 0u);
            EXPECT_TRUE(increment >= c.low && increment <= c.high) << c.level << ": " << increment;
        }
    }
}

// Levels by main balance: 2000 and above is 0, 1000 up to 2000 is 1, and 0 up to 1000 is 2. From
// -1000 up to 0 is 3, and below -1000 is 4. For example 1999.5 falls short of 2000 and gives 1,
// and -0.5 gives 3.
TEST_F(MoneyFixture, LevelFollowsTheMainBalanceThresholds) {
    const std::pair<float, int> cases[] = {{5000, 0}, {2000, 0}, {1999.5f, 1}, {1000, 1}, {999.5f, 2}, {0, 2},
                                           {-0.5f, 3}, {-1000, 3}, {-1000.5f, 4}, {-2000, 4}, {-90000, 4}};
    for (const auto& [balance, level] : cases) {
        settings.SetBalance(kMainVariable, balance);
        EXPECT_EQ(money->ChooseLevel(), level) << balance;
    }
}

TEST_F(MoneyFixture, PriceSettingOtherThan100HalvesThePriceAndTheCashpot) {
    struct Case {
        std::optional<std::string> setting;
        int32_t price;
        uint32_t cashpotPrize;
    };
    // Only no setting, or a setting reading as 100 (even " 100x"), keeps the price at 100. Any
    // other text, "200" and "abc" included, gives 50 and halves the cashpot prize to 1250. The
    // restart value stays 750000.
    const Case cases[] = {{std::nullopt, 100, 2500}, {"100", 100, 2500}, {" 100x", 100, 2500}, {"50", 50, 1250},
                          {"200", 50, 1250},         {"abc", 50, 1250}};
    for (const Case& c : cases) {
        // The price and cashpot balance are reset before each Make, so no case inherits the
        // previous case's state.
        settings.SetPriceOfPlay(0, 100);
        settings.SetBalance(kCashpotVariable, 0);
        Make(c.setting);
        money->RestartCashpot();
        EXPECT_EQ(money->PriceOfPlay(), c.price) << c.setting.value_or("none");
        EXPECT_EQ(money->CashpotPrize(), c.cashpotPrize) << c.setting.value_or("none");
        EXPECT_EQ(money->CashpotValue(), 750000u);
    }
}

// A running cashpot is switched off once its balance reaches 10 times the price (1000 at 100, 500
// at 50), and save data is written once. An idle one restarts at 750000 when its balance is 0 or
// below, but not at 1. Whether the host shows it follows the outcome in both cases.
TEST_F(MoneyFixture, CashpotIsSwitchedOffOrRestartedAtItsBalanceEdges) {
    struct Case {
        int32_t price;
        float balance;
        bool activeBefore;
        bool activeAfter;
    };
    const Case cases[] = {{100, 1000, true, false}, {100, 999, true, true},  {50, 500, true, false}, {50, 499, true, true},
                          {100, 0, false, true},    {100, 1, false, false},  {100, -5, false, true}};
    for (const Case& c : cases) {
        settings.SetPriceOfPlay(0, c.price);
        settings.SetBalance(kCashpotVariable, c.balance);
        SetCashpot(c.activeBefore ? 2500 : 0, c.activeBefore ? 600000 : 0, false);
        host.saveDataWrites = 0;
        money->PrepareCashpot();
        EXPECT_EQ(money->CashpotActive(), c.activeAfter) << c.price << " " << c.balance;
        EXPECT_EQ(host.shown, c.activeAfter);
        if (c.activeBefore && !c.activeAfter) EXPECT_EQ(host.saveDataWrites, 1);
        if (!c.activeBefore && c.activeAfter) EXPECT_EQ(money->CashpotValue(), 750000u);
    }
}

// While falling, a value above 500000 that is short by less than a prize (-2499 against 2500)
// loses 975, so 600000 becomes 599025. Otherwise it loses 25000, but never goes below 125000. So
// 140000 stops at 125000, and 125000 stays put even 9000 short.
TEST_F(MoneyFixture, FallingCashpotLosesSlowlyAboveHalfAMillionWhileShortByLessThanAPrize) {
    struct Case {
        uint32_t value;
        float balance;
        uint32_t after;
    };
    const Case cases[] = {{600000, -2499, 599025}, {600000, -2500, 575000}, {500975, -10, 500000},
                          {500000, -10, 475000},   {140000, -10, 125000},   {125000, -9000, 125000}};
    for (const Case& c : cases) {
        settings.SetBalance(kCashpotVariable, c.balance);
        SetCashpot(2500, c.value, true);
        money->PrepareCashpot();
        EXPECT_EQ(money->CashpotValue(), c.after) << c.value << " " << c.balance;
    }
}

TEST_F(MoneyFixture, ShortCashpotStartsFallingOnALowDraw) {
    settings.SetBalance(kCashpotVariable, -10);
    for (int game = 0; game < 50; ++game) {
        SetCashpot(2500, 750000, false);
        // A copy of the rig's generator, taken before the call, predicts the draw PrepareCashpot
        // will make. The fall starts when Next(100) is at most 5.
        tavn::RandomGenerator expected = random;
        money->PrepareCashpot();
        EXPECT_EQ(Saved().cashpotFalling != 0, expected.Next(100) <= 5);
        EXPECT_EQ(money->CashpotValue(), 750000u);  // the fall begins with the next game
    }
}

// The score passed in equals the cashpot value 750000, so the cashpot is hit. Only its 2500 prize
// is paid, not the step 5 ladder prize. The balance goes from -100 to 2400, which is over the 1000
// limit at price 100, so the restarted cashpot is switched off.
TEST_F(MoneyFixture, CashpotHitPaysOnlyTheCashpotAndRestartsIt) {
    settings.SetBalance(kCashpotVariable, -100);
    SetCashpot(2500, 750000, false);
    EXPECT_EQ(money->PayWinnings(750000, 5, 2), 2500);
    EXPECT_EQ(host.payments, (std::vector<Payment>{{2500, 0}}));
    EXPECT_EQ(Counter("Cashpot Won"), 1);
    EXPECT_EQ(Counter("Cashpot Value"), 2500);
    EXPECT_EQ(Counter("Total Cash Won"), 2500);
    EXPECT_EQ(Counter("Cash Won"), 0);
    EXPECT_FLOAT_EQ(settings.Balance(kCashpotVariable), 2400);
    EXPECT_FALSE(money->CashpotActive());  // restarted, and now over-paid: switched off
    EXPECT_EQ(host.settingsSaves, 1);
}

// A score of 749999 is one short of the cashpot, so the ladder pays step 5's 1100. It is added as
// a second "Cash Won" entry named after level 3, and it raises the main balance from 0 to 1100.
TEST_F(MoneyFixture, LadderPrizeIsBookedUnderTheLevel) {
    SetCashpot(2500, 750000, false);
    EXPECT_EQ(money->PayWinnings(749999, 5, 3), 1100);
    EXPECT_EQ(host.payments, (std::vector<Payment>{{1100, 0}}));
    const auto* cashWon = journal.Read("Cash Won");
    ASSERT_EQ(cashWon->size(), 2u);
    EXPECT_EQ(cashWon->at(1).name, "Level 3");
    EXPECT_EQ(cashWon->at(1).value, 1100);
    EXPECT_EQ(Counter("Total Cash Won"), 1100);
    EXPECT_FLOAT_EQ(settings.Balance(kMainVariable), 1100);
    EXPECT_EQ(money->CashpotValue(), 750000u);
}

// A power cut while the host banks a payment must not leave it out of the books: the journal is
// saved holding the payment before the payment goes out.
TEST_F(MoneyFixture, EachPaymentIsInTheSavedJournalBeforeItGoesToTheBank) {
    // At the first save no payment has gone out, yet the total already holds 600. At the second
    // save only the first payment is out, and the total already holds 600 + 2500 = 3100.
    struct JournalSave {
        size_t paymentsMade;
        int32_t totalWon;
        bool operator==(const JournalSave&) const = default;
    };
    std::vector<JournalSave> saves;
    host.onJournalSave = [&] { saves.push_back({host.payments.size(), Counter("Total Cash Won")}); };
    SetCashpot(2500, 750000, false);
    money->PayWinnings(749999, 2, 3);  // the ladder's 600
    money->PayWinnings(750000, 0, 3);  // the cashpot's 2500
    EXPECT_EQ(saves, (std::vector<JournalSave>{{0, 600}, {1, 3100}}));
    EXPECT_EQ(host.payments, (std::vector<Payment>{{600, 0}, {2500, 0}}));
}

// A ticket is won only while the token is showing, and only once per game. It rides on the next
// payment, step 0's 200. The later PayTicketsOnly then finds nothing left to pay.
TEST_F(MoneyFixture, OneGoldenTicketPerGamePaidWithTheNextPayment) {
    variables.SetVariable(kTicketGameVariable, "yes");
    variables.SetVariable(kAllowTicketVariable, "yes");
    EXPECT_FALSE(money->TryWinTicket(false));  // the token is not showing
    EXPECT_TRUE(money->TryWinTicket(true));
    EXPECT_FALSE(money->TryWinTicket(true));   // the middle tower cleared again
    money->PayWinnings(0, 0, 2);
    money->PayTicketsOnly();
    EXPECT_EQ(host.payments, (std::vector<Payment>{{200, 1}}));
}

// With no cash won the ticket goes out as a payment of 0 with one ticket. The second
// PayTicketsOnly pays nothing more.
TEST_F(MoneyFixture, TicketOfAGameWithoutCashIsPaidAlone) {
    variables.SetVariable(kTicketGameVariable, "yes");
    variables.SetVariable(kAllowTicketVariable, "yes");
    ASSERT_TRUE(money->TryWinTicket(true));
    money->PayTicketsOnly();
    money->PayTicketsOnly();
    EXPECT_EQ(host.payments, (std::vector<Payment>{{0, 1}}));
}

// TryWinTicket still succeeds without the ticket-game variable, but the ticket is never paid.
TEST_F(MoneyFixture, TicketsOutsideATicketGameAreNotPaid) {
    variables.SetVariable(kAllowTicketVariable, "yes");
    ASSERT_TRUE(money->TryWinTicket(true));
    money->PayTicketsOnly();
    EXPECT_TRUE(host.payments.empty());
}

// At price 0 a short balance does not start a cashpot.
TEST_F(MoneyFixture, PriceTooLowForACashpotLeavesItOff) {
    settings.SetPriceOfPlay(0, 0);
    settings.SetBalance(kCashpotVariable, -10);
    SetCashpot(0, 0, false);
    money->PrepareCashpot();
    EXPECT_FALSE(money->CashpotActive());
}

}  // namespace
}  // namespace wyndale
