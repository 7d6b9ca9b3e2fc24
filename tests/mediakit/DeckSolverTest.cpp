// The deck solver: deals whose best clearing is known by construction, the move sequences it
// writes replayed through the long-hand rules, its answers against a brute-force search, and its
// answers and move lines against the first solver, which the deck files were first graded with.
#include "decks/DeckGrader.h"
#include "decks/DeckSolver.h"
#include "FirstDeckSolver.h"
#include "KitRandom.h"
#include "TableauRules.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace wyndale::mediakit {
namespace {

constexpr int Card(int rank, int suit) { return suit * kRanks + rank; }

// Tableau positions in an order that never plays a covered card: the bottom row first, the
// peaks last.
constexpr std::array<int, kTableauCards> kBottomUp = {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 9,  12, 10, 11,
                                                      13, 14, 15, 16, 17, 3,  4,  5,  6,  7,  8,  0,  1,  2};

// A deal that clears in one unbroken run once a rank-7 card shows: the tableau holds only ranks
// 8..12 and 0..4, laid bottom up as a walk 8, 9, ... 4, 3, ... 8, 9, ... 4. Before the rank-7
// card the waste shows `dead` cards of rank 6, next to which no tableau card lies.
Deal ChainDeal(int dead) {
    constexpr std::array<int, 10> kLine = {8, 9, 10, 11, 12, 0, 1, 2, 3, 4};
    std::array<int, kRanks> suitsUsed{};
    std::vector<int> tableau(kTableauCards);
    int index = 0;
    int step = 1;
    for (const int position : kBottomUp) {
        const int rank = kLine[index];
        tableau[position] = Card(rank, suitsUsed[rank]++);
        if (index + step < 0 || index + step >= static_cast<int>(kLine.size())) step = -step;
        index += step;
    }
    std::vector<int> waste;
    for (int suit = 0; suit < dead; ++suit) waste.push_back(Card(6, suit));
    waste.push_back(Card(7, 0));
    return test::BuildDeal(tableau, waste);
}

TEST(DeckSolverTest, ChainDealsClearWhenTheFirstLiveWasteCardShows) {
    struct Case {
        int dead;            // rank-6 cards on the waste before the rank-7 card
        int stockTurns;      // turns the solver may make
        bool clearable;      // expected
        int bestRemaining;   // expected when clearable
    };
    const Case cases[] = {
        {0, kStockTurns, true, 23}, {1, kStockTurns, true, 22}, {2, kStockTurns, true, 21},
        {3, kStockTurns, true, 20}, {4, kStockTurns, true, 19}, {4, 4, true, 19},
        {4, 3, false, 0},           {1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dead " << c.dead << ", turns " << c.stockTurns);
        const Deal deal = ChainDeal(c.dead);
        DeckSolver solver(c.stockTurns);
        const Solution solution = solver.Solve(deal);
        ASSERT_EQ(solution.clearable, c.clearable);
        if (!c.clearable) continue;
        EXPECT_EQ(solution.bestRemaining, c.bestRemaining);
        EXPECT_EQ(std::count(solution.moves.begin(), solution.moves.end(), kTurnMove), c.dead);
        EXPECT_EQ(test::ReplayMoves(deal, solution.moves), c.bestRemaining);
    }
}

TEST(DeckSolverTest, MovesAreWrittenAsPositionsAndTurns) {
    EXPECT_EQ(DeckSolver::FormatMoves({12, 5, kTurnMove, 27, kTurnMove, kTurnMove, 0}), "12,5,T,27,T,T,0");
    EXPECT_EQ(DeckSolver::FormatMoves({}), "");
}

TEST(DeckSolverTest, TheSameDealAlwaysGetsTheSameAnswer) {
    KitRandom random(7, "same");
    const Deal deal = DeckGrader::RandomDeal(random);
    DeckSolver first;
    DeckSolver second;
    second.Solve(ChainDeal(2));  // a solver's earlier deals leave nothing behind
    const Solution a = first.Solve(deal);
    const Solution b = second.Solve(deal);
    EXPECT_EQ(a.clearable, b.clearable);
    EXPECT_EQ(a.bestRemaining, b.bestRemaining);
    EXPECT_EQ(a.moves, b.moves);
}

// The brute force plays the long-hand rules through every legal order, so it shares nothing with
// the solver but the deal. A short stock keeps it quick; both see the same short stock.
TEST(DeckSolverTest, AgreesWithBruteForceOnShortStocks) {
    constexpr int kTurns = 5;
    constexpr int kClearable = 5;    // deals of each kind compared
    constexpr int kUnclearable = 2;
    KitRandom random(11, "brute force");
    DeckSolver solver(kTurns);
    int clearable = 0;
    int unclearable = 0;
    for (int tries = 0; tries < 5000 && (clearable < kClearable || unclearable < kUnclearable); ++tries) {
        const Deal deal = DeckGrader::RandomDeal(random);
        const Solution solution = solver.Solve(deal);
        int& count = solution.clearable ? clearable : unclearable;
        if (count >= (solution.clearable ? kClearable : kUnclearable)) continue;
        ++count;
        SCOPED_TRACE(testing::Message() << "deal " << tries);
        EXPECT_EQ(test::BruteForceBestRemaining(deal, kTurns), solution.clearable ? solution.bestRemaining : -1);
        if (solution.clearable) {
            EXPECT_EQ(test::ReplayMoves(deal, solution.moves), solution.bestRemaining);
        }
    }
    EXPECT_EQ(clearable, kClearable);
    EXPECT_EQ(unclearable, kUnclearable);
}

// The deck files keep the move line, so the solver must find the very clearing the first solver
// finds, not only one as good. Both see the whole stock and a short one.
TEST(DeckSolverTest, GivesTheFirstSolversAnswersAndMoves) {
    struct Run {
        int turns;  // stock turns both may make
        int deals;  // seeded deals compared
    };
    for (const Run run : {Run{kStockTurns, 400}, Run{9, 2000}}) {
        KitRandom random(21, "first solver");
        DeckSolver solver(run.turns);
        test::FirstDeckSolver reference(run.turns);
        int clearable = 0;
        for (int index = 0; index < run.deals; ++index) {
            const Deal deal = DeckGrader::RandomDeal(random);
            const Solution expected = reference.Solve(deal);
            const Solution solution = solver.Solve(deal);
            SCOPED_TRACE(testing::Message() << "turns " << run.turns << ", deal " << index);
            ASSERT_EQ(solution.clearable, expected.clearable);
            ASSERT_EQ(solution.bestRemaining, expected.bestRemaining);
            ASSERT_EQ(DeckSolver::FormatMoves(solution.moves), DeckSolver::FormatMoves(expected.moves));
            clearable += solution.clearable ? 1 : 0;
        }
        EXPECT_GT(clearable, 0);
        EXPECT_LT(clearable, run.deals);  // unclearable deals were compared too
    }
}

}  // namespace
}  // namespace wyndale::mediakit
