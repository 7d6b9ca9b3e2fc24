/*
 * Tests FixedTable<int>, an ordered table of distinct entries holding at most 511. Entries are
 * added at a position, removed by value or position, and walked with ForEach. Most cases change
 * the table from inside the visitor. The walk then goes on with the entry that follows the visited
 * one, and its Walk argument reports whether the visited entry left. Two nested walks over one
 * table each keep their own place across a removal.
 */
#include "core/FixedTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavn {
namespace {

using Table = FixedTable<int>;

// Collects the entries in walk order, ignoring the Walk argument.
std::vector<int> Entries(Table& table) {
    std::vector<int> entries;
    table.ForEach([&](int entry, const auto&) { entries.push_back(entry); });
    return entries;
}

// Add appends by default, and kFirst and kLast pick either end. Index 2 inserts before the entry
// then at 2: [1, 2, 4] becomes [1, 2, 3, 4]. A duplicate is refused, as are index 5 past the four
// entries and -1. At an out-of-range position answers 0.
TEST(FixedTableTest, AddsAtPositionsAndRefusesDuplicatesAndBadPositions) {
    Table table;
    EXPECT_TRUE(table.Add(2));
    EXPECT_TRUE(table.Add(1, Table::kFirst));
    EXPECT_TRUE(table.Add(4, Table::kLast));
    EXPECT_TRUE(table.Add(3, 2));
    EXPECT_FALSE(table.Add(3));
    EXPECT_FALSE(table.Add(9, 5));
    EXPECT_FALSE(table.Add(9, -1));
    EXPECT_EQ(Entries(table), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(table.At(Table::kFirst), 1);
    EXPECT_EQ(table.At(Table::kLast), 4);
    EXPECT_EQ(table.At(7), 0);
}

// Once 511 entries are in, both appending and adding at the front fail. Removing the first entry
// frees a slot, and 512 then goes in at the end.
TEST(FixedTableTest, HoldsAtMost511Entries) {
    Table table;
    for (int i = 1; i <= 511; ++i) ASSERT_TRUE(table.Add(i));
    EXPECT_FALSE(table.Add(512));
    EXPECT_FALSE(table.Add(0, Table::kFirst));
    EXPECT_EQ(table.Count(), 511);
    EXPECT_TRUE(table.RemoveAt(Table::kFirst));
    EXPECT_TRUE(table.Add(512));
    EXPECT_EQ(table.At(Table::kLast), 512);
}

// Removing by value or at the last position closes the gap, leaving {1, 3}. A second removal of 2
// fails, and so does position 5, and removing the first entry of an emptied table.
TEST(FixedTableTest, RemovingClosesTheGap) {
    Table table;
    for (int i : {1, 2, 3, 4}) table.Add(i);
    EXPECT_TRUE(table.Remove(2));
    EXPECT_FALSE(table.Remove(2));
    EXPECT_TRUE(table.RemoveAt(Table::kLast));
    EXPECT_FALSE(table.RemoveAt(5));
    EXPECT_EQ(Entries(table), (std::vector<int>{1, 3}));
    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_FALSE(table.RemoveAt(Table::kFirst));
}

// What a walk visits when the visitor changes the table on meeting one entry.
TEST(FixedTableTest, WalkGoesOnWithTheFollowerWhenTheTableChanges) {
    // Each case holds a name, a change made when the visitor meets one entry, the entries visited,
    // and the entries left. For example, removing 3 while on 2 makes the walk go from 2 to 4.
    // Adding 0 at the front while on 2 is never visited, since it lands behind the walk. Adding 5
    // while on 4 is visited, because it becomes the follower.
    struct Case {
        const char* what;
        void (*change)(Table& table, int entry);
        std::vector<int> visited;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"removes itself", [](Table& t, int e) { if (e == 2) t.Remove(2); }, {1, 2, 3, 4}, {1, 3, 4}},
        {"removes an earlier entry", [](Table& t, int e) { if (e == 3) t.Remove(1); }, {1, 2, 3, 4}, {2, 3, 4}},
        {"removes a later entry", [](Table& t, int e) { if (e == 2) t.Remove(3); }, {1, 2, 4}, {1, 2, 4}},
        {"removes itself and the next", [](Table& t, int e) { if (e == 2) { t.Remove(2); t.Remove(3); } }, {1, 2, 4}, {1, 4}},
        {"adds at the front", [](Table& t, int e) { if (e == 2) t.Add(0, Table::kFirst); }, {1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        {"adds at the end", [](Table& t, int e) { if (e == 4) t.Add(5); }, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"empties the table", [](Table& t, int e) { if (e == 1) t.Clear(); }, {1}, {}},
    };
    for (const Case& c : cases) {
        Table table;
        for (int i : {1, 2, 3, 4}) table.Add(i);
        std::vector<int> visited;
        table.ForEach([&](int entry, const auto&) {
            visited.push_back(entry);
            c.change(table, entry);
        });
        EXPECT_EQ(visited, c.visited) << c.what;
        EXPECT_EQ(Entries(table), c.left) << c.what;
    }
}

// On 2 the visitor removes 2 itself; on 3 it removes 1, an earlier entry. EntryRemoved is true
// only for 2, since removing some other entry does not count. Only 3 is left.
TEST(FixedTableTest, WalkTellsWhetherTheVisitedEntryLeft) {
    Table table;
    for (int i : {1, 2, 3}) table.Add(i);
    std::vector<int> removedSeen;
    table.ForEach([&](int entry, const Table::Walk& walk) {
        if (entry != 1) table.Remove(entry == 2 ? 2 : 1);
        if (walk.EntryRemoved()) removedSeen.push_back(entry);
    });
    EXPECT_EQ(removedSeen, std::vector<int>{2});
    EXPECT_EQ(Entries(table), std::vector<int>{3});
}

// While on 2, the inner walk removes 1, the entry the outer walk is visiting. The inner walk goes
// on to 3. The outer walk resumes with 2, the follower of the removed 1, then 3.
TEST(FixedTableTest, NestedWalksBothGoOnAfterARemoval) {
    Table table;
    for (int i : {1, 2, 3}) table.Add(i);
    std::vector<int> outer;
    std::vector<int> inner;
    table.ForEach([&](int entry, const auto&) {
        outer.push_back(entry);
        if (entry != 1) return;
        table.ForEach([&](int nested, const auto&) {
            inner.push_back(nested);
            if (nested == 2) table.Remove(1);
        });
    });
    EXPECT_EQ(outer, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(inner, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace tavn
