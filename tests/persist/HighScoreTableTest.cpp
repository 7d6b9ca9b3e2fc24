/*
 * Checks HighScoreTable against files built byte by byte: a little-endian count, then for each
 * entry a name length and its bytes, eight 16-bit time fields, the score, a value count with its
 * values, and a lifetime. Files are written without an integrity record, and the tests observe
 * what Load, SetSize, Add, Reset, PositionForScore and Save make of them. The fixture fixes the
 * services' generator and clock, so default names and times repeat. Lifetimes are checked through
 * Save, which counts them down and replaces expired entries with fillers. Parameterised suites
 * cover adding, names, lifetimes and damaged files.
 */
#include "persist/HighScoreTable.h"

#include "base/SystemServices.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavn {
namespace {

constexpr const char* kFile = "HighScores.dat";

// One entry as a test writes it into a file.
struct FileEntry {
    // Lets a brace list give just a name and score; values default to none and lifetime to 0.
    FileEntry(std::string n, int32_t s, std::vector<int32_t> v = {}, int32_t l = 0)
        : name(std::move(n)), score(s), values(std::move(v)), lifetime(l) {}

    std::string name;
    int32_t score = 0;
    std::vector<int32_t> values;
    int32_t lifetime = 0;
    // Every entry written by these tests carries this same time.
    sys::LocalTime time{2010, 12, 5, 24, 23, 59, 58, 999};
};

// Low byte first: 0x1234 is written as 0x34, 0x12.
void PutU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Four bytes, low first: 0x01020304 becomes 04 03 02 01, as the layout test spells out.
void PutU32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// For "Second" with no values this writes 4 + 6 + 16 + 4 + 4 + 4 = 38 bytes; the name has no
// terminator.
void PutEntry(std::vector<uint8_t>& bytes, const FileEntry& e) {
    PutU32(bytes, static_cast<uint32_t>(e.name.size()));
    bytes.insert(bytes.end(), e.name.begin(), e.name.end());
    for (const uint16_t field : {e.time.year, e.time.month, e.time.dayOfWeek, e.time.day, e.time.hour, e.time.minute,
                                 e.time.second, e.time.millisecond}) {
        PutU16(bytes, field);
    }
    // Negative numbers go through as two's complement, so -1 is FF FF FF FF.
    PutU32(bytes, static_cast<uint32_t>(e.score));
    PutU32(bytes, static_cast<uint32_t>(e.values.size()));
    for (const int32_t value : e.values) PutU32(bytes, static_cast<uint32_t>(value));
    PutU32(bytes, static_cast<uint32_t>(e.lifetime));
}

// A file whose count field says count and that holds the entries.
std::vector<uint8_t> FileBytes(uint32_t count, const std::vector<FileEntry>& entries) {
    std::vector<uint8_t> bytes;
    // The count is written as given, even when it disagrees with the entries that follow, which
    // the damage cases rely on.
    PutU32(bytes, count);
    for (const FileEntry& entry : entries) PutEntry(bytes, entry);
    return bytes;
}

std::vector<uint8_t> FileBytes(const std::vector<FileEntry>& entries) {
    return FileBytes(static_cast<uint32_t>(entries.size()), entries);
}

class HighScoreTableTest : public ::testing::Test {
protected:
    // The generator is set before the table is used, so anything the table draws from it repeats
    // from run to run.
    HighScoreTableTest() { services_.Generator().SetState(1); }

    // The table as the game starts it the first time: no file, then ten entries.
    void StartFresh() {
        table_.Load();
        table_.SetSize(10);
    }

    // Unrecorded, so the guarded load takes the bytes as they stand, as a file from an older
    // build.
    void WriteFile(const std::vector<uint8_t>& bytes) { test::WriteUnrecordedFile(folder_.File(kFile), bytes); }
    std::vector<uint8_t> ReadFile() const { return test::ReadBytes(folder_.File(kFile)); }

    std::vector<int32_t> Scores() {
        std::vector<int32_t> scores;
        for (int p = 0; p < static_cast<int>(table_.Count()); ++p)
            scores.push_back(HighScoreTable::ScoreOf(table_.EntryAt(p)));
        return scores;
    }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int p = 0; p < static_cast<int>(table_.Count()); ++p)
            names.emplace_back(HighScoreTable::NameOf(table_.EntryAt(p)));
        return names;
    }

    // Inclusive at both ends: Descending(20, 11) gives ten scores.
    static std::vector<int32_t> Descending(int32_t from, int32_t to) {
        std::vector<int32_t> scores;
        for (int32_t s = from; s >= to; --s) scores.push_back(s);
        return scores;
    }

    test::TestFolder folder_;  // working directory and VariableFolder
    test::FakeClock clock_;    // ticks and local time
    SystemServices services_{clock_};
    // Declared after services_ and clock_, which it is built from.
    HighScoreTable table_{services_, clock_};
};

// Without a file, Load makes 100 defaults scored 110 down to 11, with 19 distinct names in every
// block of 20 and in all. SetSize(10) then keeps 20 down to 11, so shrinking drops entries from
// the top.
TEST_F(HighScoreTableTest, FirstStartMakesDefaultsInBlocksOfTwentyNames) {
    table_.Load();
    ASSERT_EQ(table_.Count(), 100u);
    EXPECT_EQ(Scores(), Descending(110, 11));
    const std::vector<std::string> names = Names();
    for (size_t block = 0; block < names.size(); block += 20) {
        const std::set<std::string> distinct(names.begin() + block, names.begin() + block + 20);
        EXPECT_EQ(distinct.size(), 19u) << "block at " << block;  // one default name is listed twice
    }
    const std::set<std::string> all(names.begin(), names.end());
    EXPECT_EQ(all.size(), 19u);
    EXPECT_FALSE(all.contains("Unknown"));  // every default name passes the profanity filter

    table_.SetSize(10);
    EXPECT_EQ(Scores(), Descending(20, 11));
}

// With the size set before Load, loading with no file leaves 5 entries topped by 10, not the 110
// of an unsized first load.
TEST_F(HighScoreTableTest, SmallSizeStillMakesTwentyDefaults) {
    HighScoreTable table(services_, clock_);
    table.SetSize(5);
    table.Load();
    EXPECT_EQ(table.Count(), 5u);  // made 20, scored 10 down; the table keeps its size
    EXPECT_EQ(HighScoreTable::ScoreOf(table.EntryAt(0)), 10);
}

// Sizes 0 and -3 both become 1, leaving only the 11 that was lowest, and the one-entry table still
// saves.
TEST_F(HighScoreTableTest, SizeBelowOneKeepsTheBestEntry) {
    StartFresh();
    for (const int size : {0, -3}) {
        table_.SetSize(size);
        EXPECT_EQ(table_.Size(), 1) << size;
        EXPECT_EQ(Scores(), std::vector<int32_t>{11}) << size;  // entries leave from the top
        EXPECT_TRUE(table_.Save()) << size;
    }
}

struct AddCase {
    int32_t score;        // added to a table scored 20 down to 11
    int position;         // where the new entry lands; -1: not in the table
    int32_t lowestAfter;  // the lowest score afterwards
};

// Names each parameterised case by its score in the test output.
void PrintTo(const AddCase& c, std::ostream* os) { *os << "score " << c.score; }

class HighScoreAddTest : public HighScoreTableTest, public ::testing::WithParamInterface<AddCase> {};

// Add returns the new entry or nullptr; the table stays ten long, and the entry carries lifetime 0
// and the clock's local time.
TEST_P(HighScoreAddTest, KeepsTheBestTen) {
    const AddCase& c = GetParam();
    StartFresh();
    const HighScoreEntry* added = table_.Add("Zed", c.score, 0);
    EXPECT_EQ(table_.PositionOf(added), c.position);
    EXPECT_EQ(added == nullptr, c.position < 0);
    EXPECT_EQ(table_.Count(), 10u);
    EXPECT_EQ(HighScoreTable::ScoreOf(table_.EntryAt(9)), c.lowestAfter);
    if (added != nullptr) {
        EXPECT_STREQ(HighScoreTable::NameOf(added), "Zed");
        EXPECT_EQ(added->lifetime, 0);
        EXPECT_EQ(added->time.year, clock_.local.year);
        EXPECT_EQ(added->time.second, clock_.local.second);
    }
}

// Adding 15 to 20…11 puts it at 5, ahead of the old 15 (20 to 16 fill 0 to 4), and the 11 drops,
// so the lowest becomes 12.
INSTANTIATE_TEST_SUITE_P(Cases, HighScoreAddTest,
                         ::testing::Values(AddCase{25, 0, 12},   // new top
                                           AddCase{15, 5, 12},   // before the equal entry
                                           AddCase{11, 9, 11},   // equal to the lowest: survives, the old one goes
                                           AddCase{10, -1, 11},  // below the lowest: dropped
                                           AddCase{-7, -1, 11}));

// With equal scores, each sort reverses their order: A then B gives B, A; adding C sorts to A, B
// and appends C, giving C, A, B; the sort inside PositionForScore then gives B, A, C.
TEST_F(HighScoreTableTest, EachSortReversesEqualScores) {
    table_.SetSize(3);
    table_.Add("A", 5, 0);
    table_.Add("B", 5, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
    table_.Add("C", 5, 0);  // sorts A, B, C appended
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "A", "B"}));
    // Called for its sorting; the returned position is not used.
    table_.PositionForScore(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "C"}));
}

// An equal score is placed after the entries already holding it: 20 gives 1 and 12 gives 9. In the
// full table 20…11, 11 or anything lower gives -1.
TEST_F(HighScoreTableTest, PositionForScore) {
    StartFresh();
    const std::map<int32_t, int> expected = {{15, 6}, {21, 0}, {20, 1}, {12, 9}, {11, -1}, {10, -1}, {INT32_MIN, -1}};
    for (const auto& [score, position] : expected) EXPECT_EQ(table_.PositionForScore(score), position) << score;
}

// With three of ten places used, a score below all of them gets position 3, the end, and Add
// accepts it.
TEST_F(HighScoreTableTest, PositionForScoreBelowAllOfATableThatIsNotFull) {
    WriteFile(FileBytes({{"A", 30}, {"B", 20}, {"C", 10}}));
    table_.Load();
    table_.SetSize(10);
    EXPECT_EQ(table_.PositionForScore(5), 3);
    EXPECT_NE(table_.Add("D", 5, 0), nullptr);  // as the position promised
}

// Loading A, B, C and then setting size 2 keeps B and C. EntryAt rejects any position outside 0 to
// 1, including extreme ints. A valid EntryAt call also makes that entry Current, and the static
// helpers accept nullptr.
TEST_F(HighScoreTableTest, EntryAtStaysWithinSizeAndTable) {
    WriteFile(FileBytes({{"A", 30}, {"B", 20}, {"C", 10}}));
    table_.Load();
    table_.SetSize(2);  // drops A
    for (const int position : {-1, 2, 3, INT_MAX, INT_MIN}) EXPECT_EQ(table_.EntryAt(position), nullptr) << position;
    EXPECT_EQ(table_.Current(), nullptr);
    const HighScoreEntry* entry = table_.EntryAt(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(table_.Current(), entry);
    EXPECT_STREQ(HighScoreTable::NameOf(entry), "C");
    EXPECT_EQ(table_.PositionOf(entry), 1);
    EXPECT_EQ(table_.PositionOf(nullptr), -1);
    EXPECT_EQ(HighScoreTable::ScoreOf(nullptr), 0);
    EXPECT_EQ(HighScoreTable::NameOf(nullptr), nullptr);
}

// The entry at 9 (score 11) becomes Current; adding 50 drops it, and Current is cleared rather
// than left pointing at an entry that left the table.
TEST_F(HighScoreTableTest, CurrentEntryIsForgottenWhenItLeavesTheTable) {
    StartFresh();
    table_.EntryAt(9);
    ASSERT_NE(table_.Current(), nullptr);
    table_.Add("Zed", 50, 0);  // pushes the current entry out
    EXPECT_EQ(table_.Current(), nullptr);
}

struct NameCase {
    const char* given;   // the name passed to Add
    const char* stored;  // the name the table keeps
};

// Prints "none" for a null name, otherwise the name in quotes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << (c.given == nullptr ? "none" : std::string("\"") + c.given + "\"");
}

class HighScoreNameTest : public HighScoreTableTest, public ::testing::WithParamInterface<NameCase> {};

// A name that is null, empty or refused by the filter is stored as "Unknown".
TEST_P(HighScoreNameTest, RefusedNamesBecomeUnknown) {
    StartFresh();
    EXPECT_STREQ(HighScoreTable::NameOf(table_.Add(GetParam().given, 99, 0)), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, HighScoreNameTest,
                         ::testing::Values(NameCase{"Lou", "Lou"}, NameCase{nullptr, "Unknown"},
                                           NameCase{"", "Unknown"}, NameCase{"Sh-i-t", "Unknown"},
                                           NameCase{"Ffuuck", "Unknown"}));

// The list in the working folder holds the word in lower case, and the capitalised name still
// passes.
TEST_F(HighScoreTableTest, OverrideListLetsANameThrough) {
    test::WriteText(folder_.File("OverrideSwearList.txt"), "scunthorpe\n");
    StartFresh();
    EXPECT_STREQ(HighScoreTable::NameOf(table_.Add("Scunthorpe", 99, 0)), "Scunthorpe");
}

struct LifetimeCase {
    uint32_t startTick;  // tick when the table is built
    int32_t lifetime;    // the entry's lifetime in the file
    double firstWait;    // seconds until the first save
    int32_t leftAfter;   // lifetime after the first save; 0: removed
};

void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << "tick " << c.startTick << " lifetime " << c.lifetime << " after " << c.firstWait << " s";
}

class HighScoreLifetimeTest : public HighScoreTableTest, public ::testing::WithParamInterface<LifetimeCase> {};

// Temp (50) carries the lifetime and Stay (40) carries none. When Temp expires, Stay moves to the
// top and a filler scored 39 fills the second place.
TEST_P(HighScoreLifetimeTest, LifetimeCountsWholeSecondsBetweenSaves) {
    const LifetimeCase& c = GetParam();
    clock_.tick = c.startTick;
    HighScoreTable table(services_, clock_);
    WriteFile(FileBytes({{"Temp", 50, {}, c.lifetime}, {"Stay", 40}}));
    table.Load();
    table.SetSize(2);
    // Takes fractions of a second; the table counts only whole seconds.
    clock_.AdvanceSeconds(c.firstWait);
    ASSERT_TRUE(table.Save());
    const HighScoreEntry* top = table.EntryAt(0);
    if (c.leftAfter == 0) {
        EXPECT_EQ(HighScoreTable::ScoreOf(top), 40);
        EXPECT_EQ(HighScoreTable::ScoreOf(table.EntryAt(1)), 39);  // the gap refilled one below
    } else {
        EXPECT_STREQ(HighScoreTable::NameOf(top), "Temp");
        EXPECT_EQ(top->lifetime, c.leftAfter);
    }
}

// Waiting 29.9 s counts 29 whole seconds, so 60 leaves 31. A start tick near the top of the range
// still counts 30 after wrapping. A lifetime of INT32_MIN or -5 is removed even after 0 or 1 s,
// while INT32_MAX drops by exactly one.
INSTANTIATE_TEST_SUITE_P(Cases, HighScoreLifetimeTest,
                         ::testing::Values(LifetimeCase{1000, 60, 30, 30}, LifetimeCase{1000, 60, 29.9, 31},
                                           LifetimeCase{1000, 60, 60, 0}, LifetimeCase{1000, 60, 3600, 0},
                                           LifetimeCase{0xFFFFF000u, 60, 30, 30},  // the tick wraps
                                           LifetimeCase{1000, INT32_MIN, 1, 0}, LifetimeCase{1000, -5, 0, 0},
                                           LifetimeCase{1000, INT32_MAX, 1, INT32_MAX - 1}));

// Lou (30, lifetime 60) tops 20…11. After 30 s the first Save leaves 30. After 30 s more Lou
// expires, and the table is 20…11 again with a fresh default name, lifetime 0, at the bottom.
TEST_F(HighScoreTableTest, ExpiredEntryIsReplacedByADefaultBelowTheLowest) {
    StartFresh();
    table_.Add("Lou", 30, 60);
    clock_.AdvanceSeconds(30);
    ASSERT_TRUE(table_.Save());
    EXPECT_EQ(table_.EntryAt(0)->lifetime, 30);
    clock_.AdvanceSeconds(30);
    ASSERT_TRUE(table_.Save());
    EXPECT_EQ(Scores(), Descending(20, 11));
    EXPECT_STRNE(HighScoreTable::NameOf(table_.EntryAt(9)), "Lou");
    EXPECT_STRNE(HighScoreTable::NameOf(table_.EntryAt(9)), "Unknown");
    EXPECT_EQ(table_.EntryAt(9)->lifetime, 0);
}

// Below A (3) and B (2), fillers go down to 1 and stop, so all ten are scored 1; from index 3 on,
// each filler's name differs from the one before it.
TEST_F(HighScoreTableTest, FillersNeverFallBelowOneAndChangeNames) {
    WriteFile(FileBytes({{"A", 3}, {"B", 2}}));
    table_.Load();
    table_.SetSize(12);
    ASSERT_TRUE(table_.Save());
    std::vector<int32_t> expected = {3, 2};
    expected.resize(12, 1);
    EXPECT_EQ(Scores(), expected);
    const std::vector<std::string> names = Names();
    for (size_t i = 3; i < names.size(); ++i) EXPECT_NE(names[i], names[i - 1]) << i;
}

// Fillers under a lowest score of -5 take -5 rather than going lower.
TEST_F(HighScoreTableTest, FillersBelowANegativeScoreKeepIt) {
    WriteFile(FileBytes({{"A", -5}}));
    table_.Load();
    table_.SetSize(3);
    ASSERT_TRUE(table_.Save());
    EXPECT_EQ(Scores(), (std::vector<int32_t>{-5, -5, -5}));
}

// When both entries (lifetime 5) expire after 10 s, the table is refilled exactly as a fresh one,
// 20 down to 11.
TEST_F(HighScoreTableTest, TableWhoseEveryEntryExpiredIsRefilledLikeAFreshOne) {
    WriteFile(FileBytes({{"A", 500, {}, 5}, {"B", 400, {}, 5}}));
    table_.Load();
    table_.SetSize(10);
    clock_.AdvanceSeconds(10);
    ASSERT_TRUE(table_.Save());
    EXPECT_EQ(Scores(), Descending(20, 11));
}

// Reset keeping 3 leaves Ann, Ben and Cat at 300, 200 and 100, and fills the other seven with
// named defaults from 20 down.
TEST_F(HighScoreTableTest, WeeklyResetKeepsTheTopThree) {
    StartFresh();
    table_.Add("Ann", 300, 0);
    table_.Add("Ben", 200, 0);
    table_.Add("Cat", 100, 0);
    table_.Reset(3, 0);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{300, 200, 100, 20, 19, 18, 17, 16, 15, 14}));
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Ann", "Ben", "Cat"}));
    for (size_t i = 3; i < names.size(); ++i) EXPECT_NE(names[i], "Unknown");
}

// The kept top three of a default table (20, 19, 18) mix with new defaults from 20 down, pairing
// 20, 19 and 18.
TEST_F(HighScoreTableTest, ResetOfADefaultTableInterleavesNewScores) {
    StartFresh();
    table_.Reset(3, 0);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{20, 20, 19, 19, 18, 18, 17, 16, 15, 14}));
}

// Reset keeping none on 30 places scores 40 down to 11. The 22 listed names, one of them twice,
// are used once each, and the remaining 8 entries get "Unknown".
TEST_F(HighScoreTableTest, ResetUsesEachOfTheTwentyTwoNamesOnceThenUnknown) {
    table_.Load();
    table_.SetSize(30);
    table_.Reset(0, 0);
    EXPECT_EQ(Scores(), Descending(40, 11));
    std::map<std::string, int> uses;
    for (const std::string& name : Names()) ++uses[name];
    EXPECT_EQ(uses["Unknown"], 8);
    EXPECT_EQ(uses.size(), 22u);  // 21 different names (one listed twice) and "Unknown"
}

// 0xDB 0x07 read low byte first is 0x07DB, the year 2011.
TEST_F(HighScoreTableTest, FileLayoutIsLittleEndianAndPlain) {
    const std::vector<uint8_t> bytes = {
        1,    0,    0,    0,                             // entry count
        2,    0,    0,    0,    'A',  'l',               // name
        0xDB, 0x07, 3,    0,    1,    0,    7,    0,     // 2011, March, Monday, 7th
        10,   0,    4,    0,    5,    0,    6,    0,     // 10:04:05.006
        0x04, 0x03, 0x02, 0x01,                          // score
        1,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF,  // one value, -1
        0x10, 0,    0,    0,                             // lifetime
    };
    WriteFile(bytes);
    table_.Load();
    table_.SetSize(1);
    const HighScoreEntry* entry = table_.EntryAt(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "Al");
    EXPECT_EQ(entry->time.year, 2011);
    EXPECT_EQ(entry->time.month, 3);
    EXPECT_EQ(entry->time.dayOfWeek, 1);
    EXPECT_EQ(entry->time.day, 7);
    EXPECT_EQ(entry->time.hour, 10);
    EXPECT_EQ(entry->time.minute, 4);
    EXPECT_EQ(entry->time.second, 5);
    EXPECT_EQ(entry->time.millisecond, 6);
    EXPECT_EQ(entry->score, 0x01020304);
    EXPECT_EQ(entry->values, std::vector<int32_t>{-1});
    EXPECT_EQ(entry->lifetime, 0x10);

    // With the old file removed, Save writes from the table alone, and the bytes match the loaded
    // file one for one.
    std::filesystem::remove(folder_.File(kFile));
    ASSERT_TRUE(table_.Save());
    EXPECT_EQ(ReadFile(), bytes);
}

// Written out of order (100, 900, 500); Save writes them sorted by score. An empty stored name
// stays empty, INT32_MIN survives, and lifetime 7200 is unchanged because no time passed.
TEST_F(HighScoreTableTest, SaveWritesTheTableInOrderAndLoadReadsItBack) {
    const std::vector<FileEntry> entries = {{"Top", 900, {1, 2, 3}, 0},
                                            {"Mid", 500, {}, 7200},
                                            {"", 100, {INT32_MIN}, 0}};  // a stored empty name is kept as it is
    WriteFile(FileBytes({entries[2], entries[0], entries[1]}));
    table_.Load();
    table_.SetSize(3);
    ASSERT_TRUE(table_.Save());
    EXPECT_EQ(ReadFile(), FileBytes(entries));

    HighScoreTable again(services_, clock_);
    again.Load();
    again.SetSize(3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(again.EntryAt(p)->name, entries[static_cast<size_t>(p)].name);
        EXPECT_EQ(again.EntryAt(p)->values, entries[static_cast<size_t>(p)].values);
        EXPECT_EQ(again.EntryAt(p)->lifetime, entries[static_cast<size_t>(p)].lifetime);
    }
}

// Saving, loading into a second table and saving again gives identical bytes, so nothing drifts in
// a round trip.
TEST_F(HighScoreTableTest, SaveOfAFreshTableWritesWhatLoadReads) {
    StartFresh();
    table_.Add("Lou", 99, 0);
    ASSERT_TRUE(table_.Save());
    const std::vector<uint8_t> first = ReadFile();
    HighScoreTable again(services_, clock_);
    again.Load();
    again.SetSize(10);
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(ReadFile(), first);
}

// A table never loaded holds no entries, so Save fails and writes nothing. Once filled, saving
// into a folder that does not exist fails, while another name in the working folder succeeds.
TEST_F(HighScoreTableTest, SaveFailsForAnEmptyTableOrAnUnwritablePlace) {
    EXPECT_FALSE(table_.Save());
    EXPECT_TRUE(ReadFile().empty());
    StartFresh();
    EXPECT_FALSE(table_.Save("no-such-folder/HighScores.dat"));
    EXPECT_TRUE(table_.Save("Other.dat"));
    EXPECT_FALSE(test::ReadBytes(folder_.File("Other.dat")).empty());
}

TEST_F(HighScoreTableTest, LoadsFromTheNamedFile) {
    test::WriteUnrecordedFile(folder_.File("Other.dat"), FileBytes({{"Elsewhere", 5}}));
    // Load reads the named file instead of HighScores.dat.
    table_.Load("Other.dat");
    ASSERT_EQ(table_.Count(), 1u);
    EXPECT_STREQ(HighScoreTable::NameOf(table_.EntryAt(0)), "Elsewhere");
}

struct DamageCase {
    const char* what;
    std::vector<uint8_t> bytes;  // the file
    size_t loaded;               // whole entries loaded; 0: defaults made instead
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class HighScoreDamageTest : public HighScoreTableTest, public ::testing::WithParamInterface<DamageCase> {};

// Load returns true for every damage. A case loading 0 entries gets the 100 first-start defaults;
// otherwise the whole entries before the damage load, First first.
TEST_P(HighScoreDamageTest, LoadsWhatIsWhole) {
    const DamageCase& c = GetParam();
    WriteFile(c.bytes);
    EXPECT_TRUE(table_.Load());
    if (c.loaded == 0) {
        EXPECT_EQ(table_.Count(), 100u) << c.what;
        EXPECT_EQ(Scores(), Descending(110, 11)) << c.what;
    } else {
        EXPECT_EQ(table_.Count(), c.loaded) << c.what;
        EXPECT_STREQ(HighScoreTable::NameOf(table_.EntryAt(0)), "First") << c.what;
    }
}

// The encoded sizes are 45, 38 and 41 bytes, so FileBytes(kThree) is 4 + 45 + 38 + 41 = 128 bytes.
const std::vector<FileEntry> kThree = {{"First", 30, {1, 2}}, {"Second", 20}, {"Third", 10, {7}, 60}};

// Drops bytes from the end; Keep below keeps only the first ones.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t dropped) {
    bytes.resize(bytes.size() - dropped);
    return bytes;
}

std::vector<uint8_t> Keep(std::vector<uint8_t> bytes, size_t kept) {
    bytes.resize(kept);
    return bytes;
}

// The first entry, then a damaged second one whose field at offset is replaced by the value.
std::vector<uint8_t> WithDamagedSecond(size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes = FileBytes(kThree);
    std::vector<uint8_t> first = FileBytes({kThree[0]});
    for (int i = 0; i < 4; ++i)
        bytes[first.size() + offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

// Thirty bytes in: the value count follows the name length, the six name bytes, the 16 time bytes
// and the score.
constexpr size_t kSecondValueCountOffset = 4 + 6 + 16 + 4;  // name length, "Second", time, score

// A count above the entries stops at the end of the file, a smaller count stops early, and an
// absurd length ends loading at the entry that holds it. An empty file, a partial or zero count,
// or a cut first entry gives defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighScoreDamageTest,
    ::testing::Values(DamageCase{"whole", FileBytes(kThree), 3},
                      DamageCase{"count larger than the file", FileBytes(1000000, kThree), 3},
                      DamageCase{"count of all ones", FileBytes(0xFFFFFFFFu, kThree), 3},
                      DamageCase{"count smaller than the file", FileBytes(2, kThree), 2},
                      DamageCase{"last byte missing", Cut(FileBytes(kThree), 1), 2},
                      DamageCase{"last entry's lifetime missing", Cut(FileBytes(kThree), 4), 2},
                      DamageCase{"cut inside the second name",
                                 Keep(FileBytes(kThree), FileBytes({kThree[0]}).size() + 6), 1},
                      DamageCase{"absurd name length", WithDamagedSecond(0, 0xFFFFFFF0u), 1},
                      DamageCase{"absurd value count", WithDamagedSecond(kSecondValueCountOffset, 0x7FFFFFFFu), 1},
                      DamageCase{"empty file", {}, 0}, DamageCase{"only part of the count", {3, 0}, 0},
                      DamageCase{"count zero", FileBytes(0, kThree), 0},
                      DamageCase{"first entry cut", Cut(FileBytes({kThree[0]}), 3), 0}));

// For every length from 49 to 128 bytes, the expected count is the number of entry ends (49, 87,
// 128) at or below it: a length of 100 loads 2.
TEST_F(HighScoreTableTest, EveryTruncationLoadsTheWholeEntriesBeforeIt) {
    const std::vector<uint8_t> full = FileBytes(kThree);
    const size_t ends[] = {FileBytes({kThree[0]}).size(), FileBytes({kThree[0], kThree[1]}).size(), full.size()};
    for (size_t length = ends[0]; length <= full.size(); ++length) {
        WriteFile({full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)});
        // Each Load replaces what the table held before, so the count reflects only this file.
        table_.Load();
        const size_t whole =
            static_cast<size_t>(std::ranges::count_if(ends, [length](size_t end) { return end <= length; }));
        EXPECT_EQ(table_.Count(), whole) << length;
    }
}

}  // namespace
}  // namespace tavn
