// The deck grader: its files read back as the game reads them, every deal in the file of its best
// remaining count, moves that really clear with that count, and the same files from one seed
// whatever the number of workers.
#include "decks/DeckGrader.h"
#include "decks/DeckSolver.h"
#include "KitRandom.h"
#include "TableauRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace wyndale::mediakit {
namespace {

constexpr int kSmallFiles = 2;  // deals per level file in these tests

// Only the worker count varies between callers. The seed stays fixed at 3, so two runs built from
// this can be compared file for file.
GradingOptions SmallRun(int workers) {
    GradingOptions options;
    options.seed = 3;
    options.dealsPerFile = kSmallFiles;
    options.rareMinimum = 0;
    options.workers = workers;
    return options;
}

// Every value 0..51 exactly once.
bool IsFullDeck(const Deal& deal) {
    // Sorting a copy turns "each value once" into equality with the sequence 0, 1, 2 and so on.
    // For example, a deal with two 5s and no 6 sorts to ..., 5, 5, 7, ... and differs at that
    // slot.
    Deal sorted = deal;
    std::sort(sorted.begin(), sorted.end());
    Deal expected{};
    std::iota(expected.begin(), expected.end(), uint8_t{0});
    return sorted == expected;
}

class DeckGraderTest : public ::testing::Test {
protected:
    // Runs once before the fixture's tests, so they all read one grading run rather than grading
    // again each.
    static void SetUpTestSuite() {
        grader = new DeckGrader(SmallRun(1));
        ASSERT_TRUE(grader->Run());
    }
    // Nulls the pointer after deleting so the shared grader cannot be reached once the suite is
    // done.
    static void TearDownTestSuite() {
        delete grader;
        grader = nullptr;
    }

    static DeckGrader* grader;  // one small grading run shared by the tests
};

DeckGrader* DeckGraderTest::grader = nullptr;

TEST_F(DeckGraderTest, FilesReadBackAsTheGameReadsThem) {
    for (int number = 1; number <= kDeckFiles; ++number) {
        SCOPED_TRACE(DeckGrader::DeckFileName(number));
        const std::string text = grader->DeckFileText(number);
        const std::vector<Deal> deals = test::ReadDeals(text);
        ASSERT_EQ(deals.size(), grader->DeckFile(number).size());
        // Each deal takes two lines, the deal and its move line, so two deals give four newlines.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * static_cast<long>(deals.size()));
        for (size_t d = 0; d < deals.size(); ++d) {
            EXPECT_EQ(deals[d], grader->DeckFile(number)[d].deal);
            EXPECT_TRUE(IsFullDeck(deals[d]));
        }
    }
}

// A fresh solver with default turns re-solves every deal read back, independent of the grader's
// own figures.
TEST_F(DeckGraderTest, EveryDealResolvesToItsFileAndItsMovesClearWithThatCount) {
    DeckSolver solver;
    for (int number = 1; number <= kDeckFiles; ++number) {
        SCOPED_TRACE(DeckGrader::DeckFileName(number));
        const std::string text = grader->DeckFileText(number);
        const std::vector<Deal> deals = test::ReadDeals(text);
        for (size_t d = 0; d < deals.size(); ++d) {
            const Solution solution = solver.Solve(deals[d]);
            EXPECT_TRUE(solution.clearable);
            EXPECT_EQ(solution.bestRemaining, number);
            std::vector<int> moves;
            ASSERT_TRUE(test::ParseMoveLine(test::MoveLine(text, d), moves));
            // Replaying the parsed move line through the long-hand rules must leave exactly the
            // file's number of cards.
            EXPECT_EQ(test::ReplayMoves(deals[d], moves), number);
        }
    }
}

TEST_F(DeckGraderTest, LevelFilesHoldTheAskedNumberAndTheFiguresAddUp) {
    // Only files 1..kLevelDeckFiles are held to the asked size; any higher file is not
    // size-checked here.
    for (int number = 1; number <= kLevelDeckFiles; ++number) EXPECT_EQ(grader->DeckFile(number).size(), size_t{kSmallFiles});
    const GradingFigures& figures = grader->Figures();
    // Every graded deal lands in one best-remaining bucket or in the unclearable count, so the two
    // must sum to dealsGraded.
    const uint64_t histogram = std::accumulate(figures.bestRemaining.begin(), figures.bestRemaining.end(), uint64_t{0});
    EXPECT_EQ(histogram + figures.unclearable, figures.dealsGraded);
    EXPECT_GE(figures.dealsSolved, figures.dealsGraded);
    EXPECT_EQ(figures.bestRemaining[0], 0u);  // the waste card itself always remains
}

TEST_F(DeckGraderTest, OneSeedGivesTheSameFilesWithAnyNumberOfWorkers) {
    // Same seed, two workers: the text is compared in full, so deal order in each file must not
    // depend on how work was split.
    DeckGrader twoWorkers(SmallRun(2));
    ASSERT_TRUE(twoWorkers.Run());
    for (int number = 1; number <= kDeckFiles; ++number) {
        EXPECT_EQ(twoWorkers.DeckFileText(number), grader->DeckFileText(number)) << DeckGrader::DeckFileName(number);
    }
    EXPECT_EQ(twoWorkers.Figures().dealsGraded, grader->Figures().dealsGraded);
}

TEST(DeckGraderProgressTest, EachFileIsReportedOnceWhenItGetsItsDeals) {
    GradingOptions options = SmallRun(1);
    // Unlike the shared run, rareMinimum is 1 here, and every file must still be reported.
    options.rareMinimum = 1;
    std::vector<std::pair<int, uint64_t>> filled;
    options.onFileFilled = [&](int number, uint64_t dealsGraded) { filled.emplace_back(number, dealsGraded); };
    DeckGrader grader(options);
    ASSERT_TRUE(grader.Run());
    std::vector<int> numbers;
    for (size_t index = 0; index < filled.size(); ++index) {
        numbers.push_back(filled[index].first);
        // Graded counts strictly rise between reports, so no two reports share one count.
        if (index > 0) EXPECT_GT(filled[index].second, filled[index - 1].second);
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> every(kDeckFiles);
    std::iota(every.begin(), every.end(), 1);
    // Sorted numbers equal to 1..kDeckFiles means each file was reported once and none was missed.
    EXPECT_EQ(numbers, every);
    // Guards back() below against an empty list.
    ASSERT_FALSE(filled.empty());
    EXPECT_EQ(filled.back().second, grader.Figures().dealsGraded);  // the last file ends the grading
}

TEST(DeckGraderLimitTest, GivingUpIsReported) {
    GradingOptions options = SmallRun(1);
    // With a cap of 10 deals, Run must report failure and must have solved exactly 10 deals.
    options.maxDeals = 10;
    DeckGrader grader(options);
    EXPECT_FALSE(grader.Run());
    EXPECT_EQ(grader.Figures().dealsSolved, 10u);
}

TEST(DeckGraderNamesTest, FileNamesFollowTheDeckNumber) {
    EXPECT_EQ(DeckGrader::DeckFileName(1), "Deck-1Remaining.txt");
    EXPECT_EQ(DeckGrader::DeckFileName(19), "Deck-19Remaining.txt");
}

TEST(DeckGraderDealTest, RandomDealsAreShuffledFullDecks) {
    KitRandom random(5);
    const Deal first = DeckGrader::RandomDeal(random);
    const Deal second = DeckGrader::RandomDeal(random);
    EXPECT_TRUE(IsFullDeck(first));
    EXPECT_TRUE(IsFullDeck(second));
    // Two draws from one generator must give different shuffles.
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace wyndale::mediakit
