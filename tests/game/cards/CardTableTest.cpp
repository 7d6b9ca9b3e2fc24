/*
 * Tests the card table's rules: rank adjacency with wrap, run points, level penalties, touch
 * hit-testing, the grid laid from a deal, covering, tower bonuses, penalties, stock turns,
 * face-down cards and the record run. EventLog implements TableEvents and records what the table
 * reports. TableFixture starts a level-2 game and deals. With IdentityDeal each deal position
 * holds its own value, so a position can be read straight off the values a test expects.
 */
#include "game/cards/CardTable.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace wyndale {
namespace {

// Records the events the screen would show.
struct EventLog : TableEvents {
    std::vector<uint32_t> points;       // per play
    std::vector<int> penalisedCards;    // card of each deduction
    std::vector<uint32_t> deductions;
    std::vector<int> towerSounds;
    int wrongTouches = 0;
    int ticketTries = 0;
    std::vector<int> turnedFaceUp;

    void PointsScored(int, uint32_t p) override { points.push_back(p); }
    void ScorePenalised(uint32_t deduction, uint32_t, int card) override {
        deductions.push_back(deduction);
        penalisedCards.push_back(card);
    }
    void TowerCompleted(int, int towerSound, int) override { towerSounds.push_back(towerSound); }
    void WrongTouch(int) override { ++wrongTouches; }
    void GoldenTicketTry() override { ++ticketTries; }
    void CardTurnedFaceUp(int position) override { turnedFaceUp.push_back(position); }
};

// Deal position p holds value p unless the test places other values.
Deal IdentityDeal() {
    Deal deal{};
    std::iota(deal.begin(), deal.end(), uint8_t{0});
    return deal;
}

// The table is given the fixture's random and log, so penalty draws and events can be checked
// against them.
struct TableFixture : ::testing::Test {
    tavn::RandomGenerator random{12345};
    EventLog log;
    CardTable table{random, &log};

    // StartGame is called with record run 0 before the deal, the order every fixture test relies
    // on.
    void Start(const Deal& deal, int level = 2) {
        table.StartGame(level, 0);
        table.Deal(deal);
    }
};

TEST(CardRulesTest, AdjacentRanksWrapBetweenZeroAndTwelve) {
    struct Case {
        int waste, card;
        bool adjacent;
    };
    // Ranks are values mod 13. 51 is rank 12 and 13 is rank 0, which are adjacent through the
    // wrap. 19 is rank 6 like 6, and equal ranks are not adjacent.
    const Case cases[] = {{6, 5, true},  {6, 7, true},   {6, 8, false},  {0, 12, true},  {0, 1, true},
                          {0, 11, false}, {12, 11, true}, {12, 0, true},  {12, 1, false}, {13 + 6, 5, true},
                          {51, 13, true}, {25, 26, true}, {6, 6 + 13, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CardTable::AreAdjacent(c.waste, c.card), c.adjacent) << c.waste << " on " << c.card;
    }
    EXPECT_FALSE(IsHigher(0, 12));  // a rank 0 played on rank 12 is the lower sound
    EXPECT_TRUE(IsHigher(12, 0));
}

TEST(CardRulesTest, RunPointsRiseBy75AndStopAt1000) {
    // Points are 75 per card of the run, capped at 1000: 13 gives 975 and 14 would give 1050, so
    // it is held at 1000.
    const std::pair<int, uint32_t> cases[] = {{1, 75}, {2, 150}, {13, 975}, {14, 1000}, {20, 1000}};
    for (const auto& [run, points] : cases) EXPECT_EQ(RunPoints(run), points) << run;
}

TEST(CardRulesTest, PenaltiesStayInTheirLevelRangesInStepsOfFive) {
    struct Case {
        int level;
        uint32_t wrongLow, wrongHigh, stockLow, stockHigh;
    };
    // Level 0 is fixed at 500 and 375. Level 4 draws in the same ranges as level 2, and every draw
    // is a multiple of 5.
    const Case cases[] = {{0, 500, 500, 375, 375}, {1, 125, 220, 75, 170}, {2, 75, 170, 25, 120}, {4, 75, 170, 25, 120}};
    tavn::RandomGenerator random(99);
    for (const Case& c : cases) {
        for (int draw = 0; draw < 300; ++draw) {
            const uint32_t wrong = WrongTouchPenalty(c.level, random);
            const uint32_t stock = StockTurnPenalty(c.level, random);
            EXPECT_EQ(wrong % 5, 0u);
            EXPECT_EQ(stock % 5, 0u);
            EXPECT_TRUE(wrong >= c.wrongLow && wrong <= c.wrongHigh) << c.level << ": " << wrong;
            EXPECT_TRUE(stock >= c.stockLow && stock <= c.stockHigh) << c.level << ": " << stock;
        }
    }
}

TEST(CardRulesTest, TouchesFindTheTopmostCardOnTheTable) {
    tavn::RandomGenerator random(1);
    CardTable table(random);
    table.Deal(IdentityDeal());
    struct Case {
        int x, y, position;
    };
    // (784, 424) still hits position 27 but (785, 424) misses; (0, 0) lies off every card.
    const Case cases[] = {{139, 140, 0}, {212, 199, 0}, {212, 243, 4}, {784, 424, 27}, {16, 321, 18},
                          {0, 0, -1},    {785, 424, -1}, {400, 300, 13}};
    for (const Case& c : cases) EXPECT_EQ(table.HitTableau(c.x, c.y), c.position) << c.x << "," << c.y;
    table.PlayCard(4);  // a played card lets the touch fall through to the card behind it
    EXPECT_EQ(table.HitTableau(180, 210), 0);
}

TEST_F(TableFixture, DealLaysTheGridOverTheLayoutMask) {
    Start(IdentityDeal());
    EXPECT_EQ(table.GridCell(0, 0), 0);
    EXPECT_EQ(table.GridCell(0, 3), 1);
    EXPECT_EQ(table.GridCell(0, 6), 2);
    EXPECT_EQ(table.GridCell(0, 1), -1);
    EXPECT_EQ(table.GridCell(1, 7), 8);
    EXPECT_EQ(table.GridCell(2, 9), -1);
    EXPECT_EQ(table.GridCell(3, 9), 27);
    // With the identity deal the waste value equals its position, so 28 shows the waste begins
    // right after the 28 tableau positions 0 to 27.
    EXPECT_EQ(table.WasteIndex(), kFirstWastePosition);
    EXPECT_EQ(table.WasteValue(), 28);
    EXPECT_EQ(table.CardsLeft(), 23);
}

TEST_F(TableFixture, PeakIsCoveredUntilEveryCardOfItsTowerIsGone) {
    Start(IdentityDeal());
    // Tower 0 beneath its peak, bottom row first.
    const int beneath[] = {18, 19, 20, 21, 9, 10, 11, 3, 4};
    for (const int position : beneath) {
        EXPECT_TRUE(table.IsCovered(0)) << "before " << position;
        table.PlayCard(position);
    }
    EXPECT_FALSE(table.IsCovered(0));
    EXPECT_FALSE(table.IsCovered(27));  // the bottom row is never covered
    EXPECT_FALSE(table.IsCovered(30));  // nor is a value not in the grid
}

TEST_F(TableFixture, TowerBonusesReplaceRunPointsAndTheThirdClears) {
    Start(IdentityDeal());
    // Playing positions 27 down to 3 counts 25 plays into the run before the three peaks.
    for (int position = kTableauCards - 1; position >= 3; --position) table.PlayCard(position);
    ASSERT_EQ(table.CurrentRun(), 25);
    table.PlayCard(2);
    EXPECT_FALSE(table.Cleared());
    table.PlayCard(1);
    EXPECT_FALSE(table.Cleared());
    table.PlayCard(0);
    EXPECT_TRUE(table.Cleared());
    const std::vector<uint32_t> peaks(log.points.end() - 3, log.points.end());
    // Each peak scores its tower bonus in place of run points, rising 5000 a tower. The run ends
    // at 28, which becomes the record run.
    EXPECT_EQ(peaks, (std::vector<uint32_t>{5000, 10000, 15000}));
    EXPECT_EQ(log.towerSounds, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(log.ticketTries, 1);  // the middle tower's peak
    EXPECT_EQ(table.TowerBonus(), 15000u);
    EXPECT_EQ(table.RecordRun(), 28u);
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) EXPECT_EQ(table.GridCell(row, column), -1);
    }
}

TEST_F(TableFixture, PeakPlayedAsThe13thCardOfARunScoresTheTowerBonus) {
    Start(IdentityDeal());
    const int run[] = {18, 19, 20, 21, 9, 10, 11, 3, 4, 22, 23, 24};
    for (const int position : run) table.PlayCard(position);
    const uint32_t before = table.Score();
    table.PlayCard(0);
    EXPECT_EQ(table.CurrentRun(), 13);
    // The 13th play is the peak, so the gain is its 5000 bonus rather than RunPoints(13), which
    // would be 975.
    EXPECT_EQ(table.Score() - before, 5000u);
    EXPECT_EQ(table.WasteValue(), 0);  // the played card shows on the waste pile
}

TEST_F(TableFixture, WrongTouchAtScoreZeroOnlyEndsTheRun) {
    Start(IdentityDeal());
    table.PlayCard(27);
    // Taking the whole score leaves 0, so the wrong touch below has nothing to deduct.
    table.PenaliseScore(table.Score(), -1);
    ASSERT_EQ(table.Score(), 0u);
    log.deductions.clear();
    EXPECT_EQ(table.TouchCard(0), CardTable::Touch::Wrong);  // covered
    EXPECT_EQ(table.CurrentRun(), 0);
    EXPECT_EQ(table.Score(), 0u);
    EXPECT_EQ(log.wrongTouches, 1);
    // At score 0 a wrong touch still ends the run and reports itself, but no deduction event
    // fires.
    EXPECT_TRUE(log.deductions.empty());
}

TEST_F(TableFixture, PenaltyTakesNoMoreThanTheScore) {
    Start(IdentityDeal());
    table.AddPoints(300);
    // Asking for 500 from a score of 300 takes and logs only 300; the card number is passed
    // through unchanged.
    table.PenaliseScore(500, 7);
    EXPECT_EQ(table.Score(), 0u);
    EXPECT_EQ(log.deductions, (std::vector<uint32_t>{300}));
    EXPECT_EQ(log.penalisedCards, (std::vector<int>{7}));
}

TEST_F(TableFixture, StockTurnCostsOneFreshPenaltyPerPlayableCard) {
    // Waste rank 6; bottom cards 18, 19, 20 hold ranks 5, 7 and 5; the rest are far off.
    Deal deal = IdentityDeal();
    std::swap(deal[28], deal[6]);    // waste value 6
    std::swap(deal[18], deal[5]);    // 5
    std::swap(deal[19], deal[7]);    // 7
    // 31 mod 13 is 5, so three bottom cards are a rank away from the waste card.
    std::swap(deal[20], deal[31]);   // 31: rank 5
    Start(deal);
    ASSERT_EQ(table.PlayableCards().size(), 3u);
    table.AddPoints(10000);
    // The copy holds the same generator state as the table's, so three draws from it reproduce the
    // penalties the turn will charge, in card order.
    tavn::RandomGenerator expected = random;
    std::vector<uint32_t> draws;
    for (int n = 0; n < 3; ++n) draws.push_back(StockTurnPenalty(2, expected));
    ASSERT_TRUE(table.TurnCard());
    EXPECT_EQ(log.deductions, draws);
    EXPECT_EQ(log.penalisedCards, (std::vector<int>{18, 19, 20}));
    EXPECT_EQ(table.WasteIndex(), kFirstWastePosition + 1);
    EXPECT_EQ(table.CurrentRun(), 0);
}

TEST_F(TableFixture, StockEndsAtWasteIndexFiftyAndTheRoundEndsWithNoPlay) {
    // Every value is 0, so no card is ever a rank away from the waste card.
    Deal deal{};  // every card 0: nothing is ever a rank away from the waste card
    Start(deal);
    int turns = 0;
    while (table.TurnCard()) ++turns;
    // 22 turns move the waste index from 28 to 50, and then the stock can turn no more.
    EXPECT_EQ(turns, 22);
    EXPECT_EQ(table.WasteIndex(), kLastWastePosition);
    EXPECT_FALSE(table.CanTurn());
    EXPECT_EQ(table.CardsLeft(), 1);
    EXPECT_TRUE(table.RoundOver());
    EXPECT_FALSE(table.Cleared());
}

TEST_F(TableFixture, FaceDownCardsTurnUpOnceUncovered) {
    Start(IdentityDeal());
    table.TurnTableauFaceDown();
    EXPECT_TRUE(table.FaceDown(17));
    EXPECT_FALSE(table.FaceDown(18));
    // Position 17 lies under positions 26 and 27, so removing only one of them leaves it face down
    // with no event.
    table.PlayCard(26);
    EXPECT_TRUE(log.turnedFaceUp.empty());
    table.PlayCard(27);  // row 2, column 8 lies under columns 8 and 9 of the bottom row
    EXPECT_EQ(log.turnedFaceUp, (std::vector<int>{17}));
    EXPECT_FALSE(table.FaceDown(17));
}

TEST_F(TableFixture, RecordRunOutsideItsRangeStartsAtZero) {
    // A stored record run of 27 is outside the accepted range and starts at 0, while 26 is kept.
    table.StartGame(2, 27);
    EXPECT_EQ(table.RecordRun(), 0u);
    table.StartGame(2, 26);
    EXPECT_EQ(table.RecordRun(), 26u);
}

}  // namespace
}  // namespace wyndale
