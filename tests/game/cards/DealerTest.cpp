#include "game/cards/Dealer.h"

#include "game/cards/ArchiveDeckSource.h"
#include "game/cards/CardTable.h"
#include "persist/TerminalBuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace wyndale {
namespace {

// Deck files held in memory; a missing number cannot be read.
struct MemoryDecks : DeckSource {
    std::map<int, std::string> files;
    std::optional<std::string> DeckFileText(int number) override {
        const auto file = files.find(number);
        if (file == files.end()) return std::nullopt;
        return file->second;
    }
};

std::string DealLine(int first) {
    std::string line;
    for (int n = 0; n < kDealCards; ++n) line += std::to_string((first + n) % kDealCards) + (n + 1 < kDealCards ? "," : "\n");
    return line;
}

TEST(DealerTest, DeckNumbersFollowTheLevelAndAvoidTheLastFile) {
    struct Case {
        int level, low, high;
    };
    const Case cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 8}, {3, 5, 14}, {4, 8, 14}};
    tavn::RandomGenerator random(5);
    for (const Case& c : cases) {
        int last = -1;
        for (int draw = 0; draw < 200; ++draw) {
            const int number = ChooseDeckNumber(c.level, last, random);
            EXPECT_TRUE(number >= c.low && number <= c.high) << c.level << ": " << number;
            if (c.high > c.low) EXPECT_NE(number, last);
            last = number;
        }
    }
    EXPECT_EQ(ChooseDeckNumber(0, 1, random), 1);  // the redraws give up and the file repeats
}

TEST(DealerTest, DealIndexAvoidsTheLastOnlyWhenThereIsAChoice) {
    tavn::RandomGenerator random(8);
    EXPECT_EQ(ChooseDealIndex(1, 0, random), 0);
    EXPECT_EQ(ChooseDealIndex(0, 0, random), 0);
    int last = 2;
    for (int draw = 0; draw < 100; ++draw) {
        const int index = ChooseDealIndex(3, last, random);
        EXPECT_NE(index, last);
        EXPECT_TRUE(index >= 0 && index < 3);
        last = index;
    }
}

TEST(DealerTest, DealsAreReadAfterTheirLineFeedsSkippingWhatIsNoDigit) {
    const std::string text = DealLine(0) + "T,1,2\n" + "x" + DealLine(5) + "moves\n";
    EXPECT_EQ(CountDeals(text), 2);
    const auto second = ReadDeal(text, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[0], 5);
    EXPECT_EQ((*second)[51], 4);
    const auto spaced = ReadDeal(" 7 ,\t8x9,10" + DealLine(11).substr(DealLine(11).find(',')), 0);
    ASSERT_TRUE(spaced);
    EXPECT_EQ((*spaced)[0], 7);
    EXPECT_EQ((*spaced)[1], 8);  // the number ends at the comma; "x9" is passed over
    EXPECT_EQ((*spaced)[2], 10);

    struct Case {
        std::string text;
        int index;
    };
    const Case broken[] = {{"1,2,3\n", 0}, {DealLine(0), 1}, {"52," + DealLine(1).substr(2), 0}, {"", 0}};
    for (const Case& c : broken) EXPECT_FALSE(ReadDeal(c.text, c.index)) << c.text;
}

TEST(DealerTest, LevelZeroDealsTwoDifferentDealsOfFileOne) {
    MemoryDecks decks;
    decks.files[1] = DealLine(0) + "\n" + DealLine(1) + "\n";
    tavn::RandomGenerator random(3);
    Dealer dealer(decks, random);
    const Deal first = dealer.NextDeal(0);
    const int firstIndex = dealer.LastDealIndex();
    const Deal second = dealer.NextDeal(0);
    EXPECT_EQ(dealer.LastDeckNumber(), 1);
    EXPECT_NE(dealer.LastDealIndex(), firstIndex);
    EXPECT_NE(first, second);
}

TEST(DealerTest, UnreadableDeckFileGivesTheZeroDealAndIsReported) {
    MemoryDecks decks;
    tavn::RandomGenerator random(3);
    std::vector<std::string> reports;
    Dealer dealer(decks, random, [&](const std::string& message) { reports.push_back(message); });
    EXPECT_EQ(dealer.NextDeal(0), Deal{});
    EXPECT_EQ(dealer.LastDealIndex(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Deck-1Remaining.txt"), std::string::npos);
}

// The second line of a deal: tableau positions and "T" for a stock turn.
std::vector<int> Moves(const std::string& text, int deal) {
    std::istringstream lines(text);
    std::string line;
    for (int n = 0; n <= 2 * deal + 1; ++n) std::getline(lines, line);
    std::vector<int> moves;
    std::istringstream tokens(line);
    for (std::string token; std::getline(tokens, token, ',');) moves.push_back(token == "T" ? -1 : std::stoi(token));
    return moves;
}

TEST(DeckFilesTest, EachFilesDealsClearAlongTheirLineWithTheFilesCardsRemaining) {
    const std::string archive = std::string(WYNDALE_RUN_DIR) + "/" + kDeckArchive;
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive << " is made by the build (wyndale-media)";
    ArchiveDeckSource decks(archive, tavn::TerminalBuild::ArchivePassword());
    tavn::RandomGenerator random(1);
    for (int number = 1; number <= kDeckFiles; ++number) {
        const auto text = decks.DeckFileText(number);
        ASSERT_TRUE(text) << number;
        const int deals = CountDeals(*text);
        ASSERT_GT(deals, 0) << number;
        for (const int d : {0, deals - 1}) {
            const auto deal = ReadDeal(*text, d);
            ASSERT_TRUE(deal) << number << "/" << d;
            CardTable table(random);
            table.StartGame(4, 0);
            table.Deal(*deal);
            for (const int move : Moves(*text, d)) {
                if (move < 0) {
                    ASSERT_TRUE(table.TurnCard()) << number << "/" << d;
                } else {
                    ASSERT_EQ(table.TouchCard(move), CardTable::Touch::Played) << number << "/" << d << " card " << move;
                }
            }
            EXPECT_TRUE(table.Cleared()) << number << "/" << d;
            EXPECT_EQ(table.CardsLeft(), number) << number << "/" << d;
        }
    }
}

}  // namespace
}  // namespace wyndale
