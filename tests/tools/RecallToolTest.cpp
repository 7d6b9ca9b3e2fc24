/*
 * Runs the wyndale-recall program on games recorded through GameRecall and checks its output and
 * exit statuses. The fixture records two games into variable/ with a fake clock, so every printed
 * time is the same stamp. One test compares the whole listing and the --games limit. The other
 * damages a segment and tries a missing folder, malformed arguments and --help.
 */
#include "game/recall/GameRecall.h"
#include "game/recall/RecallReader.h"
#include "support/ProgramRun.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wyndale {
namespace {


class RecallToolTest : public ::testing::Test {
protected:
    // Starts wyndale-recall with the given argument text; the result carries its exit code and the
    // captured output and error streams.
    tavn::test::ProgramRun Run(const std::string& arguments) const {
        return tavn::test::RunProgram("wyndale-recall", arguments);
    }

    // Two games in variable/: a short one, then one with a deal, a touch, a round and a payment.
    void RecordTwoGames() {
        // Printed back as 2026-12-13 10:04:21.125; the clock is never advanced, so every event
        // shows this one stamp.
        clock.local = {2026, 12, 0, 13, 10, 4, 21, 125};
        GameRecall recall("variable", {}, clock);
        recall.GameStarted(0, 1000, 50);
        recall.GameEnded(40, 1);
        Deal deal{};
        // Each card value equals its position, and the listing below maps them in suit order: 0 is
        // AC, 13 is AD and 27, the card touched, is 2H. The first 28 list as tableau and the rest
        // as stock.
        for (int position = 0; position < kDealCards; ++position) deal[position] = static_cast<uint8_t>(position);
        recall.GameStarted(2, 1500, 100);
        // The control byte at the end of the best-play text comes out as ? in the listing.
        recall.Dealt(1, 3, 17, deal, "27,T,26\x1b");
        recall.DealAnswered(true);
        recall.CardTouched(27, 27, true, 1200);
        recall.RoundEnded(RoundEnding::NoMorePlays, 0, 1600, RoundOutcome::PayPrize, 0);
        recall.Paid(250, 1, true);
        recall.GameEnded(1600, 1);
    }

    tavn::test::TestFolder folder;
    tavn::test::FakeClock clock;
};

TEST_F(RecallToolTest, PrintsTheLastGamesWithCardsAndResults) {
    RecordTwoGames();
    // With no arguments both games are printed, numbered from 1, and each is closed by a Result
    // line.
    const tavn::test::ProgramRun run = Run("");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> expected = {
        "Game 1, started 2026-12-13 10:04:21.125",
        "  10:04:21.125  start        level 0, target 1,000, price 50 pence",
        "  10:04:21.125  end          score 40, rounds 1",
        "  Result: score 40, rounds 1, paid 0 pence, tickets 0",
        "",
        "Game 2, started 2026-12-13 10:04:21.125",
        "  10:04:21.125  start        level 2, target 1,500, price 100 pence",
        "  10:04:21.125  deal         round 1, deck 3, deal 17",
        "                              tableau  AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC AD 2D 3D 4D 5D 6D 7D 8D 9D 10D "
        "JD QD KD AH 2H",
        "                              stock    3H 4H 5H 6H 7H 8H 9H 10H JH QH KH AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS",
        "                              best     27,T,26?",
        "  10:04:21.125  deal-answer  accepted",
        "  10:04:21.125  touch        position 27, 2H: played; score 1,200",
        "  10:04:21.125  round-end    no more plays, bonus 0, score 1,600: pay prize, next target 0",
        "  10:04:21.125  paid         250 pence, tickets 1, the cashpot",
        "  10:04:21.125  end          score 1,600, rounds 1",
        "  Result: score 1,600, rounds 1, paid 250 pence, tickets 1",
    };
    EXPECT_EQ(tavn::test::OutputLines(run.out), expected);

    // --games 1 keeps only the newest game, which keeps its number 2.
    const tavn::test::ProgramRun last = Run("--folder variable --games 1");
    ASSERT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(tavn::test::OutputLines(last.out).front(), "Game 2, started 2026-12-13 10:04:21.125");
    EXPECT_EQ(last.out.find("Game 1"), std::string::npos);
}

TEST_F(RecallToolTest, SaysWhatWasSkippedAndWhatCannotBeRead) {
    RecordTwoGames();
    const std::string segment = "variable/" + RecallSegmentName(1);
    // Appends a partial record with no line end to segment 1. The tool still exits 0 and reports
    // the skipped line as its last output line.
    tavn::test::WriteText(segment, tavn::test::ReadText(segment) + "3 0 torn");
    tavn::test::ProgramRun run = Run("");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(tavn::test::OutputLines(run.out).back(), "1 torn or damaged line(s) were skipped");

    run = Run("--folder nowhere");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("nowhere"), std::string::npos) << run.err;

    // Each of these is a usage error with exit 2: a zero count, an option without its value, a
    // stray word, and a count with trailing characters.
    for (const char* arguments : {"--games 0", "--games", "--folder", "extra", "--games 2x"}) {
        SCOPED_TRACE(arguments);
        run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("usage: wyndale-recall"), std::string::npos);
    }
    run = Run("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("--games N"), std::string::npos);
}

}  // namespace
}  // namespace wyndale
