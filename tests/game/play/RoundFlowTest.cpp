/*
 * Tests RoundFlow, which runs a game's rounds. It deals a round, checks each touch for a cashpot
 * hit or a cleared table, and decides at the round end whether to retry, go on, offer or pay a
 * prize, or end the game. The fixture's rig seeded with 77 supplies the table, the flow and a host
 * that records the amount paid. Tests drive the score through the table to steer each outcome.
 */
#include "game/play/RoundFlow.h"

#include "game/RoundRig.h"

#include <gtest/gtest.h>

#include <numeric>

namespace wyndale {
namespace {

struct FlowFixture : ::testing::Test, test::RoundRig {
    FlowFixture() : RoundRig(77) {}


    // Plays a round that ends with the score at or below the target.
    RoundFlow::RoundEnd Round(bool reach) {
        flow.DealRound();
        // Adds exactly the shortfall, so a reached round ends with the score equal to the target.
        if (reach) table.AddPoints(flow.Target() - table.Score());
        return flow.EndRound();
    }
};

using End = RoundFlow::RoundEnd;

// In these cases a miss gives TryAgain only as the game's first miss before any round is reached.
// Any other miss ends the game, and a second reached round offers a prize. Each case starts a
// fresh game on the same fixture.
TEST_F(FlowFixture, RoundEndsDecideRetryPrizesAndGameOver) {
    struct Case {
        std::vector<bool> reached;   // each round's outcome in order
        std::vector<End> expected;
    };
    const Case cases[] = {
        {{false, false}, {End::TryAgain, End::GameOver}},
        {{true, true}, {End::NextRound, End::OfferPrize}},
        {{true, false}, {End::NextRound, End::GameOver}},
        {{false, true, true}, {End::TryAgain, End::NextRound, End::OfferPrize}},
        {{false, true, false}, {End::TryAgain, End::NextRound, End::GameOver}},
    };
    for (const Case& c : cases) {
        flow.StartGame(0);
        std::vector<End> ends;
        for (const bool reach : c.reached) ends.push_back(Round(reach));
        EXPECT_EQ(ends, c.expected);
    }
}

TEST_F(FlowFixture, RetryKeepsTheTargetAndLaterRoundsRaiseIt) {
    flow.StartGame(0);
    const uint32_t first = flow.Target();
    ASSERT_EQ(Round(false), End::TryAgain);
    EXPECT_EQ(flow.Target(), first);
    ASSERT_EQ(Round(true), End::NextRound);
    // A lower bound on the new target's increment: score plus at least 22000.
    EXPECT_GE(flow.Target(), table.Score() + 22000);
    EXPECT_EQ(flow.Round(), 2);
}

// The first offer is step 0's 200. Each Gamble moves one step up the ladder, and steps 1 to 18 are
// still offered. Step 19 is the 2500 top, so that round ends with PayPrize and the whole 2500
// reaches the host.
TEST_F(FlowFixture, GamblingClimbsTheLadderUntilTheTopIsPaidAtOnce) {
    flow.StartGame(0);
    ASSERT_EQ(Round(true), End::NextRound);
    ASSERT_EQ(Round(true), End::OfferPrize);
    EXPECT_EQ(flow.Prize(), 200);
    for (int step = 1; step < 19; ++step) {
        flow.Gamble();
        ASSERT_EQ(Round(true), End::OfferPrize) << step;
    }
    flow.Gamble();
    EXPECT_EQ(flow.PrizeStep(), 19);
    EXPECT_EQ(Round(true), End::PayPrize);
    EXPECT_EQ(flow.Pay(), 2500);
    EXPECT_EQ(host.paid, 2500);
}

// With the cashpot at 1000, a score that reaches it is caught by the touch check while the round
// is still in play. The cashpot's 2500 prize is paid.
TEST_F(FlowFixture, CashpotIsCheckedBeforeTheRoundEnd) {
    services.Saved().cashpotPrize = 2500;
    services.Saved().cashpotValue = 1000;
    flow.StartGame(0);
    flow.DealRound();
    EXPECT_EQ(flow.CheckTouch(), RoundFlow::AfterTouch::Play);
    table.AddPoints(1000);
    EXPECT_EQ(flow.CheckTouch(), RoundFlow::AfterTouch::CashpotHit);
    EXPECT_EQ(flow.Pay(), 2500);
}

TEST_F(FlowFixture, ClearedRoundEarnsTimeAndCardBonus) {
    flow.StartGame(0);
    flow.DealRound();
    EXPECT_EQ(flow.RoundBonus(10), 0u);  // not cleared
    // Plays every tableau card from the last position down, then turns a card, which clears the
    // table.
    for (int position = kTableauCards - 1; position >= 0; --position) table.PlayCard(position);
    table.TurnCard();
    EXPECT_EQ(flow.CheckTouch(), RoundFlow::AfterTouch::Cleared);
    // The bonus with 10 passed in is 10 × 200 + 22 × 100 = 4200.
    EXPECT_EQ(flow.RoundBonus(10), 10u * 200 + 22u * 100);
    EXPECT_EQ(journal.Read("3 Towers completed")->at(0).value, 1);
}

// Ticks left are 74 minus the whole periods elapsed, never below 0. At level 4 a period is 1 s, so
// 0.99 s still leaves 74 and 1.0 s leaves 73. At level 0 a period of 0.6 s over 10 periods leaves
// 64. At level 2, 0.7 s over 14 leaves 60, and at level 3, 74 periods of 0.9 s leave 0. A higher
// level has a shorter period.
TEST(RoundClockTest, FirstTickCountsAtAcceptanceAndTheRoundLasts74Periods) {
    struct Case {
        int level;
        double seconds;
        int ticksLeft;
    };
    const Case cases[] = {{4, 0, 74}, {4, 0.99, 74}, {4, 1.0, 73}, {4, 73.99, 1}, {4, 74, 0}, {4, 500, 0},
                          {0, 0.6 * 10 + 0.01, 64}, {2, 0.7 * 14 + 0.01, 60}, {3, 0.9 * 74 + 0.01, 0}};
    for (const Case& c : cases) EXPECT_EQ(TicksLeftAfter(c.seconds, c.level), c.ticksLeft) << c.level << " " << c.seconds;
    EXPECT_LT(TickPeriod(2), TickPeriod(1));
}

}  // namespace
}  // namespace wyndale
