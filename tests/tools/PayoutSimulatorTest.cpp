/*
 * Checks PayoutSimulator against the deck archive the build produces: seeded runs repeat game for
 * game, money adds up across bank totals, journal counters and the Main and Cashpot balances, a
 * trace covers exactly one game, and move lines parse or are refused whole. PayoutFixture fails
 * SetUp when deck 1 cannot be read. GameRecord equality compares level, rounds, score, payment,
 * prize step, cashpot hit and value, and tickets.
 */
#include "PayoutSimulator.h"

#include "game/GameSettingsDefinition.h"
#include "game/cards/ArchiveDeckSource.h"
#include "persist/TerminalBuild.h"

#include <gtest/gtest.h>

#include <sstream>

namespace wyndale::payout {
namespace {

struct PayoutFixture : ::testing::Test {
    ArchiveDeckSource decks{std::string(WYNDALE_RUN_DIR) + "/" + kDeckArchive, tavn::TerminalBuild::ArchivePassword()};

    void SetUp() override { ASSERT_NE(decks.Deck(1), nullptr) << "the deck archive is made by the build (wyndale-media)"; }

    // EXPECT rather than ASSERT, as a function returning a value cannot use ASSERT; an unknown
    // preset fails the test yet still returns default settings.
    static PlayerSettings Preset(const char* name) {
        PlayerSettings player;
        EXPECT_TRUE(PresetPlayer(name, player));
        return player;
    }
};

bool operator==(const GameRecord& a, const GameRecord& b) {
    return a.level == b.level && a.rounds == b.rounds && a.score == b.score && a.paid == b.paid &&
           a.prizeStep == b.prizeStep && a.cashpotHit == b.cashpotHit && a.cashpotValue == b.cashpotValue &&
           a.tickets == b.tickets;
}

TEST_F(PayoutFixture, SeededRunRepeatsGameForGame) {
    SimulationOptions options;
    options.seed = 99;
    PayoutSimulator first(options, Preset("regular"), decks);
    PayoutSimulator second(options, Preset("regular"), decks);
    // first and second are made with seed 99 before it becomes 100 for other.
    options.seed = 100;
    PayoutSimulator other(options, Preset("regular"), decks);
    int differing = 0;
    for (int game = 0; game < 300; ++game) {
        const GameRecord a = first.PlayGame();
        ASSERT_TRUE(a == second.PlayGame()) << "game " << game;
        // Different seeds need only disagree in one of the 300 games.
        if (!(a == other.PlayGame())) ++differing;
    }
    EXPECT_EQ(first.Balance(kMainVariable), second.Balance(kMainVariable));
    EXPECT_GT(differing, 0);
}

TEST_F(PayoutFixture, MoneyAddsUpAcrossBankJournalAndBalances) {
    const char* players[] = {"expert", "regular"};
    for (const char* name : players) {
        SimulationOptions options;
        options.seed = 5;
        options.goldenTicket = true;
        options.mainBalance = 500;
        options.cashpotBalance = -3000;  // short: the cashpot runs and can fall
        PayoutSimulator simulator(options, Preset(name), decks);
        const int games = 400;
        // Payments are split by whether the cashpot paid, matching how Cash Won and Cashpot Value
        // are kept apart in the journal.
        int64_t ladderPaid = 0, cashpotPaid = 0, tickets = 0;
        for (int game = 0; game < games; ++game) {
            const GameRecord record = simulator.PlayGame();
            (record.cashpotHit ? cashpotPaid : ladderPaid) += record.paid;
            tickets += record.tickets;
        }
        SCOPED_TRACE(name);
        EXPECT_GT(ladderPaid + cashpotPaid, 0);
        EXPECT_EQ(simulator.Bank().paid, ladderPaid + cashpotPaid);
        EXPECT_EQ(simulator.Bank().tickets, tickets);
        EXPECT_EQ(simulator.JournalTotal("Total Cash Won"), ladderPaid + cashpotPaid);
        EXPECT_EQ(simulator.JournalTotal("Cash Won"), ladderPaid);
        EXPECT_EQ(simulator.JournalTotal("Cashpot Value"), cashpotPaid);
        EXPECT_EQ(simulator.JournalTotal("Total Game Plays"), games);
        // Each game charges 24 to "Main" and 6 to "Cashpot" at 100 pence and 30 %.
        EXPECT_FLOAT_EQ(simulator.Balance(kMainVariable), 500.0f - 24.0f * games + static_cast<float>(ladderPaid));
        EXPECT_FLOAT_EQ(simulator.Balance(kCashpotVariable), -3000.0f - 6.0f * games + static_cast<float>(cashpotPaid));
    }
}

TEST_F(PayoutFixture, TraceFollowsOneGameFromDealToPayment) {
    PayoutSimulator simulator({}, Preset("expert"), decks);
    std::ostringstream trace;
    simulator.SetTrace(&trace);
    const GameRecord record = simulator.PlayGame();
    // The trace is cleared before the second game; searching from position 1 below skips the
    // header at the start, so a second game's header would be found.
    simulator.SetTrace(nullptr);
    simulator.PlayGame();
    const std::string text = trace.str();
    for (const char* expected : {"game: level", "round 1: deck", "s card ", "round 1 ends", "final score"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    EXPECT_NE(text.find("paid " + std::to_string(record.paid) + "p"), std::string::npos);
    EXPECT_EQ(text.find("game: level", 1), std::string::npos);  // one game only
}

TEST(PlayerModelTest, MoveLinesParseOrAreRefusedWhole) {
    // T becomes kTurnMove, then numbers follow; 27 is accepted but 28 is refused, as are -1,
    // non-numbers and empty fields, each giving an empty vector just like empty input.
    EXPECT_EQ(ParseMoveLine("T,1,27"), (std::vector<int>{kTurnMove, 1, 27}));
    EXPECT_EQ(ParseMoveLine(""), std::vector<int>{});
    for (const char* broken : {"1,x", "28", "1,,2", "-1"}) EXPECT_TRUE(ParseMoveLine(broken).empty()) << broken;
}

}  // namespace
}  // namespace wyndale::payout
