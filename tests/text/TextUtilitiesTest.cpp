/*
 * Table-driven checks of the text helpers (thousands grouping, money text, comma splitting,
 * reading longs, file existence), then of the two keyed containers, RunTimeVariables and
 * ItemGroups. Each loop streams the case into the failure message, so a failing row names itself.
 * FileExists is checked by a relative name on a file written through a TestFolder, so the test
 * relies on relative names resolving inside that folder while it lives.
 */
#include "text/ItemGroups.h"
#include "text/RunTimeVariables.h"
#include "text/TextUtilities.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

// Only non-negative values get commas: -5000 and INT32_MIN come back ungrouped, and INT32_MAX
// shows the largest ten-digit value groups as 2,147,483,647.
TEST(FormatThousands, GroupsNonNegativeValuesInThousands) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},         {1000, "1,000"},       {1234567, "1,234,567"},
                 {999999, "999,999"}, {1000000, "1,000,000"}, {1000000005, "1,000,000,005"},
                 {INT32_MAX, "2,147,483,647"}, {-5000, "-5000"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
}

// Pence are split into pounds and a two-digit pence part, so 5 gives 0.05 and 250 gives 2.50, and
// that text with the sign byte in front replaces %s wherever it stands in the pattern.
TEST(FormatMoney, ShowsPoundsAndPenceWithTheCodePagePoundSign) {
    const struct {
        const char* pattern;
        int32_t pence;
        std::string text;
    } cases[] = {{"for %s", 250, "for \xA3" "2.50"},
                 {"You've won %s", 2500, "You've won \xA3" "25.00"},
                 {"%s Available", 5, "\xA3" "0.05 Available"},
                 {"Offer Prize %s", 0, "Offer Prize \xA3" "0.00"}};
    for (const auto& c : cases) EXPECT_EQ(FormatMoney(c.pattern, c.pence), c.text) << c.pattern;
}

// Leading and doubled separators make empty pieces but a trailing one adds none, so "a," gives one
// piece and "," gives a single empty piece; empty text gives no vector at all rather than an empty
// one.
TEST(SplitText, KeepsEmptyPiecesButNotATrailingSeparator) {
    using Pieces = std::vector<std::string>;
    const struct {
        const char* text;
        std::optional<Pieces> pieces;
    } cases[] = {{"a,,b", Pieces{"a", "", "b"}}, {",a", Pieces{"", "a"}}, {"a,", Pieces{"a"}},
                 {"", std::nullopt},            {",", Pieces{""}},        {"XGET,,250,1200", Pieces{"XGET", "", "250", "1200"}}};
    for (const auto& c : cases) EXPECT_EQ(SplitText(',', c.text), c.pieces) << c.text;
    // Eleven commas give twelve pieces, the empty eleventh among them.
    EXPECT_EQ(SplitText(',', "1,2,3,4,5,6,7,8,9,10,,12")->size(), 12u);
}

// Leading spaces and a sign are accepted, reading stops at the first non-digit such as x or |, and
// text with no digits, empty text included, reads 0.
TEST(ReadLong, ReadsLikeTheStandardConversion) {
    const struct {
        const char* text;
        long value;
    } cases[] = {{"1", 1}, {"01", 1}, {"  -42x", -42}, {"+7", 7}, {"abc", 0}, {"", 0}, {"1250|", 1250}};
    for (const auto& c : cases) EXPECT_EQ(ReadLong(c.text), c.value) << c.text;
}

TEST(FileExists, TrueOnlyForFilesThatOpen) {
    test::TestFolder folder;
    test::WriteText(folder.File("there.txt"), "x");
    EXPECT_TRUE(FileExists("there.txt"));
    EXPECT_FALSE(FileExists("absent.txt"));
}

// Keys compare without case, so the second set replaces the value instead of adding a key;
// removing succeeds once and then fails, and a missing key reads as nullopt.
TEST(RunTimeVariables, KeysIgnoreCaseAndSetReplaces) {
    RunTimeVariables variables;
    EXPECT_TRUE(variables.SetVariable("goldenticketgame-game", "no"));
    EXPECT_TRUE(variables.SetVariable("GoldenTicketGame-Game", "yes"));
    EXPECT_EQ(variables.Count(), 1u);
    EXPECT_EQ(variables.GetVariable("GOLDENTICKETGAME-GAME"), "yes");
    EXPECT_TRUE(variables.RemoveVariable("GoldenTicketGame-Game"));
    EXPECT_FALSE(variables.RemoveVariable("GoldenTicketGame-Game"));
    EXPECT_EQ(variables.GetVariable("GoldenTicketGame-Game"), std::nullopt);
}

// Group creation matches names without case, since "CARDS" is refused as a duplicate, but
// AddToGroup needs the exact name. Re-adding an item moves it to the end: a, b, then c, then a
// again gives b, c, a.
TEST(ItemGroups, GroupsKeepOrderAndMoveReAddedItemsToTheEnd) {
    MediaItem* const a = reinterpret_cast<MediaItem*>(0x10);
    MediaItem* const b = reinterpret_cast<MediaItem*>(0x20);
    MediaItem* const c = reinterpret_cast<MediaItem*>(0x30);
    ItemGroups groups;
    MediaItem* initial[] = {a, b};
    EXPECT_TRUE(groups.AddGroup("Cards", initial));
    EXPECT_FALSE(groups.AddGroup("CARDS", {}));
    EXPECT_FALSE(groups.AddToGroup("cards", c));  // adding needs the exact name
    EXPECT_TRUE(groups.AddToGroup("Cards", c));
    EXPECT_TRUE(groups.AddToGroup("Cards", a));
    std::vector<MediaItem*> seen;
    groups.ForEachInGroup("Cards", [&](MediaItem* item) { seen.push_back(item); });
    EXPECT_EQ(seen, (std::vector<MediaItem*>{b, c, a}));

    MediaItem* other[] = {c};
    // Giving c a second group shows RemoveItem takes it from both: Cards keeps b, a and Drums is
    // left empty, so the joined walk sees only b, a.
    EXPECT_TRUE(groups.AddGroup("Drums", other));
    groups.RemoveItem(c);  // freed items leave every group
    seen.clear();
    groups.ForEachInGroup("Cards", [&](MediaItem* item) { seen.push_back(item); });
    groups.ForEachInGroup("Drums", [&](MediaItem* item) { seen.push_back(item); });
    EXPECT_EQ(seen, (std::vector<MediaItem*>{b, a}));
}

}  // namespace
}  // namespace tavn
