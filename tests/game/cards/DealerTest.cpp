/*
 * Tests how a deck file and a deal within it are chosen, how deals are read from a deck file's
 * text, the Dealer that joins the two, and every archived deck file played out to the end.
 * MemoryDecks serves deck files from a map, so the Dealer runs without the archive and an absent
 * number reads as unreadable. DealLine builds a full deal line, so each case is a valid deal plus
 * whatever the case adds. The last test opens the built archive, plays the first and last deal of
 * each file along its notes line, and checks the table clears.
 */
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
    std::map<int, DeckFile> files;
    const DeckFile* Deck(int number) override {
        // A number with no entry gives a null pointer, which the Dealer must treat as an
        // unreadable file.
        const auto file = files.find(number);
        return file == files.end() ? nullptr : &file->second;
    }
};

std::string DealLine(int first) {
    std::string line;
    // Counts on from first and wraps, so every value appears once. DealLine(5) gives "5,6,…" and,
    // with the 52 cards the checks below index, ends ",3,4\n". Only the last number takes the line
    // feed instead of a comma.
    for (int n = 0; n < kDealCards; ++n) line += std::to_string((first + n) % kDealCards) + (n + 1 < kDealCards ? "," : "\n");
    return line;
}

TEST(DealerTest, DeckNumbersFollowTheLevelAndAvoidTheLastFile) {
    struct Case {
        int level, low, high;
    };
    // Each case gives the lowest and highest deck number allowed at that level. Level 0 allows
    // only file 1, so it can never avoid the last file.
    const Case cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 8}, {3, 5, 14}, {4, 8, 14}};
    tavn::RandomGenerator random(5);
    for (const Case& c : cases) {
        int last = -1;
        for (int draw = 0; draw < 200; ++draw) {
            const int number = ChooseDeckNumber(c.level, last, random);
            EXPECT_TRUE(number >= c.low && number <= c.high) << c.level << ": " << number;
            // Only a range with a choice must differ from the last draw. For level 0 the same file
            // is expected every time.
            if (c.high > c.low) EXPECT_NE(number, last);
            last = number;
        }
    }
    EXPECT_EQ(ChooseDeckNumber(0, 1, random), 1);  // the redraws give up and the file repeats
}

TEST(DealerTest, DealIndexAvoidsTheLastOnlyWhenThereIsAChoice) {
    tavn::RandomGenerator random(8);
    // With one deal or none there is nothing to avoid, and index 0 comes back even though the last
    // index was 0.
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
    const DeckFile file(DealLine(0) + "T,1,2\n" + "x" + DealLine(5) + "moves");
    EXPECT_EQ(file.DealCount(), 1);  // the second deal lacks its last line feed
    EXPECT_EQ(file.NotesLine(0), "T,1,2");
    EXPECT_EQ(file.NotesLine(1), "moves");
    // The second deal's text begins with the "x", which ReadDeal passes over as no digit, so its
    // first card is 5 and its 52nd is (5 + 51) % 52 = 4.
    const auto second = ReadDeal(file.DealText(1));
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[0], 5);
    EXPECT_EQ((*second)[51], 4);
    std::string rest;
    for (int value = 0; value < kDealCards; ++value) {
        if (value != 7 && value != 8 && value != 10) rest += "," + std::to_string(value);
    }
    // rest holds every value but 7, 8 and 10, so the three leading numbers complete a set of 52.
    // The 9 after "x" must be skipped, or it would appear twice.
    const auto spaced = ReadDeal(" 7 ,\t8x9,10" + rest);
    ASSERT_TRUE(spaced);
    EXPECT_EQ((*spaced)[0], 7);
    EXPECT_EQ((*spaced)[1], 8);  // the number ends at the comma; "x9" is passed over
    EXPECT_EQ((*spaced)[2], 10);

    // A file holding one deal has no text for a second.
    EXPECT_TRUE(DeckFile(DealLine(0)).DealText(1).empty());
    // Each text is refused: too few numbers; 52 in place of the 1; an extra leading 5 that repeats
    // a card and makes 53 numbers; and empty text.
    for (const std::string text : {std::string("1,2,3\n"), "52," + DealLine(1).substr(2), "5," + DealLine(5), std::string()}) {
        EXPECT_FALSE(ReadDeal(text)) << text;
    }
}

TEST(DealerTest, LevelZeroDealsTwoDifferentDealsOfFileOne) {
    MemoryDecks decks;
    decks.files.emplace(1, DeckFile(DealLine(0) + "\n" + DealLine(1) + "\n"));
    tavn::RandomGenerator random(3);
    Dealer dealer(decks, random);
    const Deal first = dealer.NextDeal(0);
    const int firstIndex = dealer.LastDealIndex();
    const Deal second = dealer.NextDeal(0);
    EXPECT_EQ(dealer.LastDeckNumber(), 1);
    // Level 0 only has file 1, so a second deal from it must come from the other index.
    EXPECT_NE(dealer.LastDealIndex(), firstIndex);
    EXPECT_NE(first, second);
}

TEST(DealerTest, UnreadableDeckFileGivesTheZeroDealAndIsReported) {
    MemoryDecks decks;
    tavn::RandomGenerator random(3);
    std::vector<std::string> reports;
    Dealer dealer(decks, random, [&](const std::string& message) { reports.push_back(message); });
    // No file is held, so the deal is all zeros, the index falls back to 0, and the report names
    // the file that could not be read.
    EXPECT_EQ(dealer.NextDeal(0), Deal{});
    EXPECT_EQ(dealer.LastDealIndex(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Deck-1Remaining.txt"), std::string::npos);
}

// The second line of a deal: tableau positions and "T" for a stock turn.
std::vector<int> Moves(const DeckFile& file, int deal) {
    std::vector<int> moves;
    std::istringstream tokens{std::string(file.NotesLine(deal))};
    // A stock turn becomes -1 so the play loop can tell it from tableau position 0.
    for (std::string token; std::getline(tokens, token, ',');) moves.push_back(token == "T" ? -1 : std::stoi(token));
    return moves;
}

TEST(DeckFilesTest, EachFilesDealsClearAlongTheirLineWithTheFilesCardsRemaining) {
    const std::string archive = std::string(WYNDALE_RUN_DIR) + "/" + kDeckArchive;
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive << " is made by the build (wyndale-media)";
    ArchiveDeckSource decks(archive, tavn::TerminalBuild::ArchivePassword());
    tavn::RandomGenerator random(1);
    for (int number = 1; number <= kDeckFiles; ++number) {
        const DeckFile* file = decks.Deck(number);
        ASSERT_NE(file, nullptr) << number;
        const int deals = file->DealCount();
        ASSERT_GT(deals, 0) << number;
        // Only the first and last deal of each file are played, which covers both ends of the
        // file's split into deals.
        for (const int d : {0, deals - 1}) {
            const auto deal = ReadDeal(file->DealText(d));
            ASSERT_TRUE(deal) << number << "/" << d;
            CardTable table(random);
            table.StartGame(4, 0);
            table.Deal(*deal);
            for (const int move : Moves(*file, d)) {
                if (move < 0) {
                    ASSERT_TRUE(table.TurnCard()) << number << "/" << d;
                } else {
                    ASSERT_EQ(table.TouchCard(move), CardTable::Touch::Played) << number << "/" << d << " card " << move;
                }
            }
            EXPECT_TRUE(table.Cleared()) << number << "/" << d;
            // The count left after clearing is expected to equal the file's own number.
            EXPECT_EQ(table.CardsLeft(), number) << number << "/" << d;
        }
    }
}

}  // namespace
}  // namespace wyndale
