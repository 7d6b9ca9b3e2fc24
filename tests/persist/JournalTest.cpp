/*
 * Tests the counter journal: counting by name into fixed counters and sub-counters, the period
 * number, and the scrambled Journal.dat file that Save writes and that Load and ParseJournalFile
 * read. Two hand-written helpers work apart from the journal. FileImage builds file bytes field by
 * field, so loading can be fed exact or damaged images. FileDecoder unscrambles a saved file, so
 * its layout can be checked field by field. The fixture seeds the shared random generator before
 * each test, so a second generator with the same seed can replay the key a save draws. Several
 * tests run a table of cases, each against a journal of its own.
 */
#include "persist/Journal.h"

#include "base/RandomGenerator.h"
#include "base/SystemServices.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tavn {
namespace {

using test::ReadBytes;
using test::WriteUnrecordedFile;

// Written into every saved file and compared, ignoring case, by the loading journal; a file
// carrying any other text is refused.
const std::string kCheckText = "Wyndale pub terminal accounts - written by the Wyndale terminal team";
// Seed for the services' random generator; replaying it in a second generator predicts the key a
// save draws.
constexpr uint32_t kSeed = 1;

// The counters every journal starts with, in the order Counters returns them; index 3, Game Plays,
// is the one the layout test inspects.
const std::vector<std::string> kFixedCounters = {
    "Game Launches",  "Game Exits",     "Game Duration",      "Game Plays",         "Total Game Plays",
    "Cashpot Won",    "Cashpot Value",  "No plays available", "3 Towers completed", "Cash Won",
    "Total Cash Won", "Round Achieved", "Info pressed",       "Timed Out",          "Game Score",
};

// One entry of a journal flattened: counter, sub-counter ("" for the total), value.
using FlatEntry = std::tuple<std::string, std::string, int32_t>;

// Lists each entry of each counter in order, so whole journals compare with one EXPECT_EQ; a
// counter with no entries contributes nothing.
std::vector<FlatEntry> Flatten(const std::vector<JournalCounter>& counters) {
    std::vector<FlatEntry> flat;
    for (const JournalCounter& counter : counters) {
        for (const JournalEntry& entry : counter.entries) flat.emplace_back(counter.name, entry.name, entry.value);
    }
    return flat;
}

// The entries that hold anything: a loaded journal's non-zero values.
std::vector<FlatEntry> NonZero(const std::vector<JournalCounter>& counters) {
    std::vector<FlatEntry> flat;
    for (const FlatEntry& entry : Flatten(counters)) {
        // Used where a load only sets what the file holds, so the zero entries of a fresh journal
        // drop out of the comparison.
        if (std::get<2>(entry) != 0) flat.push_back(entry);
    }
    return flat;
}

// Writes Journal.dat files by hand, independently of the journal: a plain header, then every
// byte scrambled with the key from the chosen position on.
class FileImage {
public:
    // Lays down the plain header: position, then key length, each four bytes with the low byte
    // first, then the key itself; every later byte goes through Byte. The stream starts at
    // position modulo the key length, so a position equal to the length still builds a file for
    // the parser to refuse.
    FileImage(std::vector<uint8_t> key, uint32_t position) : key_(std::move(key)), position_(position) {
        U32Plain(position_);
        U32Plain(static_cast<uint32_t>(key_.size()));
        bytes_.insert(bytes_.end(), key_.begin(), key_.end());
        keyPosition_ = position_ % key_.size();
    }

    // A fixed 40-byte key starting at position 7, so images come out the same in every run.
    static FileImage Standard() {
        std::vector<uint8_t> key(40);
        for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 37 + 11);
        return FileImage(key, 7);
    }

    // Little-endian: 258 goes out as the bytes 2, 1, 0, 0, each of them scrambled.
    FileImage& U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    FileImage& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    // Length-prefixed text with no terminator; an empty string is just a zero length.
    FileImage& Text(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        for (char c : text) Byte(static_cast<uint8_t>(c));
        return *this;
    }
    // The check text, the version text, the period number and the counter count.
    FileImage& Head(const std::string& checkText, int32_t period, uint32_t counters) {
        // The version text written is a constant, which ParseJournalFile hands back unchanged.
        return Text(checkText).Text("1.0.0.0").I32(period).U32(counters);
    }
    // A counter name, an entry count, then a name and a value per entry; the count written is
    // always the real one, so damaged counts are built with U32 and Text directly.
    FileImage& Counter(const std::string& name, const std::vector<std::pair<std::string, int32_t>>& entries) {
        Text(name).U32(static_cast<uint32_t>(entries.size()));
        for (const auto& [entryName, value] : entries) Text(entryName).I32(value);
        return *this;
    }
    // Adds the current key byte modulo 256 and steps the key cyclically: with key byte 250, a
    // plain 10 is stored as 4, and the decoder's subtraction gets 10 back.
    FileImage& Byte(uint8_t value) {
        bytes_.push_back(static_cast<uint8_t>(value + key_[keyPosition_]));
        keyPosition_ = (keyPosition_ + 1) % key_.size();
        return *this;
    }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    // Header fields are written unscrambled and do not advance the key.
    void U32Plain(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }

    std::vector<uint8_t> key_;    // the key stream
    uint32_t position_;           // where the stream starts
    size_t keyPosition_ = 0;      // where the stream stands
    std::vector<uint8_t> bytes_;  // the file so far
};

// Reads a saved Journal.dat back by hand: the plain header, then the unscrambled fields.
class FileDecoder {
public:
    // Takes apart the header FileImage writes and starts the key stream at the stored position.
    explicit FileDecoder(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        position = PlainU32();
        keyLength = PlainU32();
        key.assign(bytes_.begin() + 8, bytes_.begin() + 8 + keyLength);
        offset_ = 8 + keyLength;
        keyPosition_ = position;
    }

    // Undoes FileImage::Byte by subtracting the key byte; at() throws if the file runs out, which
    // fails the test instead of reading past the end.
    uint8_t Byte() {
        const auto value = static_cast<uint8_t>(bytes_.at(offset_++) - key[keyPosition_]);
        keyPosition_ = (keyPosition_ + 1) % keyLength;
        return value;
    }
    uint32_t U32() {
        uint32_t value = 0;
        // Assembles the low byte first, matching FileImage::U32.
        for (int shift = 0; shift < 32; shift += 8) value |= uint32_t{Byte()} << shift;
        return value;
    }
    std::string Text() {
        const uint32_t length = U32();
        std::string text;
        for (uint32_t i = 0; i < length; ++i) text += static_cast<char>(Byte());
        return text;
    }
    // True once every byte has been consumed, showing that the save wrote nothing after the last
    // counter.
    bool AtEnd() const { return offset_ == bytes_.size(); }

    uint32_t position = 0;     // start position P
    uint32_t keyLength = 0;    // key length L
    std::vector<uint8_t> key;  // key bytes

private:
    // Reads header bytes with no key, advancing only the file offset.
    uint32_t PlainU32() {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) value |= uint32_t{bytes_.at(offset_++)} << shift;
        return value;
    }

    std::vector<uint8_t> bytes_;  // the whole file
    size_t offset_ = 0;           // next byte
    uint32_t keyPosition_ = 0;    // position in the key stream
};

// Each test gets its own folder, clock and services; the members are declared so each is built
// after what it uses, with the journal last.
class JournalTest : public ::testing::Test {
protected:
    // Seeding here, before any test body runs, fixes every draw the fixture's journal makes.
    JournalTest() { services.Generator().SetState(kSeed); }

    // Path of the journal file by default; other names give paths in the same test folder.
    std::string FilePath(const std::string& name = Journal::kFileName) const { return folder.File(name); }

    // A journal of a new run in the same folder.
    Journal NextRun(const std::string& checkText = kCheckText) { return Journal(services, checkText); }

    // Counts something in every counter, with sub-counters on two of them; every value differs.
    static void CountEverything(Journal& target) {
        // Adds 1 to the first fixed counter, 2 to the next and so on, so a misplaced value shows
        // up; the three sub-counter adds also grow their totals.
        int32_t amount = 1;
        for (const std::string& name : kFixedCounters) ASSERT_TRUE(target.Add(name, amount++));
        ASSERT_TRUE(target.Add("Game Plays", "Level 2", 100));
        ASSERT_TRUE(target.Add("Game Plays", "Level 0", 200));
        ASSERT_TRUE(target.Add("Cash Won", "Level 4", 123456));
    }

    test::TestFolder folder;
    test::FakeClock clock;
    SystemServices services{clock};
    Journal journal{services, kCheckText};
};

// Reads a counter's total, which is its first entry; -1 marks a name that Read did not find.
int32_t TotalOf(const Journal& journal, const std::string& counter) {
    const auto* entries = journal.Read(counter);
    return entries == nullptr ? -1 : entries->front().value;
}

// A new journal, before any Load, holds only the fixed counters, each with a single total entry of
// zero.
TEST_F(JournalTest, StartsWithTheFixedCountersInOrderAllZero) {
    std::vector<FlatEntry> expected;
    for (const std::string& name : kFixedCounters) expected.emplace_back(name, "", 0);
    EXPECT_EQ(Flatten(journal.Counters()), expected);
    EXPECT_EQ(journal.PeriodNumber(), 0);
}

struct NameCase {
    std::string requested;  // name given to Add
    std::string reached;    // counter that grows; empty for none
};

// Add reaches the fixed counter whose name begins the request, ignoring case. "Game Plays per
// level" reaches Game Plays. "Game Play" is too short for any counter. "total game plays" reaches
// Total Game Plays, not Game Plays.
TEST_F(JournalTest, RequestedNameReachesTheCounterItBeginsWith) {
    const NameCase cases[] = {
        {"Game Plays", "Game Plays"},
        {"game plays", "Game Plays"},
        {"GAME PLAYS", "Game Plays"},
        {"Game Plays per level", "Game Plays"},
        {"total game plays", "Total Game Plays"},
        {"cash won", "Cash Won"},
        {"Cashpot won", "Cashpot Won"},
        {"3 TOWERS COMPLETED", "3 Towers completed"},
        {"Game Play", ""},
        {"Game", ""},
        {"Plays", ""},
        {"", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.requested);
        // A fresh run per case, so only this case's 3 is counted.
        Journal fresh = NextRun();
        EXPECT_EQ(fresh.Add(c.requested, 3), !c.reached.empty());
        for (const JournalCounter& counter : fresh.Counters()) {
            // Exactly one total, the reached one, holds 3; all others stay 0.
            EXPECT_EQ(counter.entries.front().value, counter.name == c.reached ? 3 : 0) << counter.name;
        }
        // Read finds counters by the same rule as Add.
        const auto* read = fresh.Read(c.requested);
        EXPECT_EQ(read != nullptr, !c.reached.empty());
    }
}

struct SubCounterCase {
    const char* title;
    std::vector<std::pair<std::string, int32_t>> adds;             // sub-counter and amount, in order
    int32_t total;                                                 // "Game Plays" afterwards
    std::vector<std::pair<std::string, int32_t>> subCounters;      // in creation order
};

// Sub-counter names match like counter names: an existing sub-counter catches any later name that
// begins with it, ignoring case. So "Level 3" after "Level" lands in Level, giving 1 + 2 = 3,
// while "Level" after "Level 3" makes a second sub-counter. The total sums every add, and an empty
// sub-counter name adds to the total alone.
TEST_F(JournalTest, SubCountersGrowWithTheTotal) {
    const SubCounterCase cases[] = {
        {"same level twice", {{"Level 2", 1}, {"Level 2", 1}}, 2, {{"Level 2", 2}}},
        {"case ignored", {{"Level 2", 1}, {"LEVEL 2", 4}}, 5, {{"Level 2", 5}}},
        {"creation order kept", {{"Level 3", 1}, {"Level 0", 2}, {"Level 3", 3}}, 6, {{"Level 3", 4}, {"Level 0", 2}}},
        {"total only", {{"", 7}}, 7, {}},
        {"total and sub-counter", {{"", 7}, {"Level 1", 2}}, 9, {{"Level 1", 2}}},
        {"shorter name first wins", {{"Level", 1}, {"Level 3", 2}}, 3, {{"Level", 3}}},
        {"longer name does not reach shorter request", {{"Level 3", 1}, {"Level", 2}}, 3, {{"Level 3", 1}, {"Level", 2}}},
    };
    for (const SubCounterCase& c : cases) {
        SCOPED_TRACE(c.title);
        Journal fresh = NextRun();
        for (const auto& [sub, amount] : c.adds) ASSERT_TRUE(fresh.Add("game plays", sub, amount));
        // The total is the first entry, followed by the sub-counters in creation order.
        const auto& entries = *fresh.Read("Game Plays");
        EXPECT_EQ(entries.front().name, "");
        EXPECT_EQ(entries.front().value, c.total);
        std::vector<std::pair<std::string, int32_t>> subCounters;
        for (size_t i = 1; i < entries.size(); ++i) subCounters.emplace_back(entries[i].name, entries[i].value);
        EXPECT_EQ(subCounters, c.subCounters);
    }
}

// Both the total and the sub-counter saturate at the largest int32_t instead of wrapping.
TEST_F(JournalTest, CountsStopAtTheLargestValueInsteadOfWrapping) {
    ASSERT_TRUE(journal.Add("Total Cash Won", "Level 1", std::numeric_limits<int32_t>::max()));
    ASSERT_TRUE(journal.Add("Total Cash Won", "Level 1", 500));
    const auto& entries = *journal.Read("Total Cash Won");
    EXPECT_EQ(entries[0].value, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(entries[1].value, std::numeric_limits<int32_t>::max());
}

// The period number goes up at the first save after a successful Add in a run, and only once per
// run; a run that only loads carries the saved number on unchanged.
TEST_F(JournalTest, PeriodNumberRisesOnceInARunThatCounted) {
    ASSERT_TRUE(journal.Save());
    EXPECT_EQ(journal.PeriodNumber(), 0) << "nothing counted yet";
    EXPECT_FALSE(journal.Add("No such counter", 1));
    ASSERT_TRUE(journal.Save());
    EXPECT_EQ(journal.PeriodNumber(), 0) << "a failed add counts nothing";
    ASSERT_TRUE(journal.Add("Game Launches", 1));
    ASSERT_TRUE(journal.Save());
    EXPECT_EQ(journal.PeriodNumber(), 1);
    ASSERT_TRUE(journal.Add("Game Plays", "Level 0", 1));
    ASSERT_TRUE(journal.Save());
    EXPECT_EQ(journal.PeriodNumber(), 1) << "later saves of the same run";

    // Loading does not count as counting, so the second run stays at 1 until it adds.
    Journal secondRun = NextRun();
    ASSERT_TRUE(secondRun.Load());
    EXPECT_EQ(secondRun.PeriodNumber(), 1);
    ASSERT_TRUE(secondRun.Save());
    EXPECT_EQ(secondRun.PeriodNumber(), 1) << "loading counts nothing";
    ASSERT_TRUE(secondRun.Add("Game Exits", 1));
    ASSERT_TRUE(secondRun.Save());
    EXPECT_EQ(secondRun.PeriodNumber(), 2);

    Journal thirdRun = NextRun();
    ASSERT_TRUE(thirdRun.Load());
    EXPECT_EQ(thirdRun.PeriodNumber(), 2);
}

// Replays the fixture's seed to predict the key: the journal draws the key length, then the start
// position, then each key byte, in that order.
TEST_F(JournalTest, SavedFileIsPlainKeyThenOneScrambledStream) {
    CountEverything(journal);
    RandomGenerator expectedRandom(kSeed);
    ASSERT_TRUE(journal.Save());

    FileDecoder file(ReadBytes(FilePath()));
    // Key lengths start at 32; the damage cases below refuse 31 and 256.
    const uint32_t keyLength = 32 + expectedRandom.Next(224);
    EXPECT_EQ(file.keyLength, keyLength);
    EXPECT_EQ(file.position, expectedRandom.Next(keyLength));
    std::vector<uint8_t> expectedKey(keyLength);
    for (uint8_t& byte : expectedKey) byte = static_cast<uint8_t>(expectedRandom.Next(256));
    EXPECT_EQ(file.key, expectedKey);

    EXPECT_EQ(file.Text(), kCheckText);
    // The version text comes from the services, not from a constant.
    EXPECT_EQ(file.Text(), services.VersionText());
    // 1, because CountEverything counted before this first save.
    EXPECT_EQ(file.U32(), 1u) << "period number";
    const uint32_t counterCount = file.U32();
    ASSERT_EQ(counterCount, kFixedCounters.size());
    std::vector<JournalCounter> decoded;
    for (uint32_t i = 0; i < counterCount; ++i) {
        JournalCounter& counter = decoded.emplace_back(JournalCounter{file.Text(), {}});
        const uint32_t entryCount = file.U32();
        for (uint32_t e = 0; e < entryCount; ++e) {
            std::string name = file.Text();
            // Values are stored as raw 32-bit patterns and cast back to signed.
            counter.entries.push_back({name, static_cast<int32_t>(file.U32())});
        }
    }
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(Flatten(decoded), Flatten(journal.Counters()));
    // Index 3 is Game Plays; its first sub-counter is Level 2, which was added before Level 0.
    EXPECT_EQ(decoded[3].entries[1].name, "Level 2");
    EXPECT_EQ(decoded[3].entries[1].value, 100);
}

// Each save draws a new key, so the bytes change, yet either file loads to the same counters and
// period.
TEST_F(JournalTest, TwoSavesDifferInBytesButLoadTheSame) {
    CountEverything(journal);
    ASSERT_TRUE(journal.Save());
    const std::vector<uint8_t> first = ReadBytes(FilePath());
    ASSERT_TRUE(journal.Save());
    const std::vector<uint8_t> second = ReadBytes(FilePath());
    EXPECT_NE(first, second);

    for (const auto& bytes : {first, second}) {
        // Puts each image back as the journal file so that both are loaded in turn.
        WriteUnrecordedFile(FilePath(), bytes);
        Journal loaded = NextRun();
        ASSERT_TRUE(loaded.Load());
        EXPECT_EQ(Flatten(loaded.Counters()), Flatten(journal.Counters()));
        EXPECT_EQ(loaded.PeriodNumber(), 1);
    }
}

struct CheckTextCase {
    std::string written;  // check text of the journal that saved
    std::string expected; // check text of the journal that loads
    bool accepted;
};

// The check text must match in full, with only case ignored: a text one character short, one with
// a character added, or an empty one is refused.
TEST_F(JournalTest, CheckTextMustMatchIgnoringCase) {
    const CheckTextCase cases[] = {
        {kCheckText, kCheckText, true},
        {"WYNDALE PUB TERMINAL", "wyndale pub terminal", true},
        {"Wyndale pub terminal", "Wyndale pub terminaL", true},
        {"Another product entirely", "Wyndale pub terminal", false},
        {"Wyndale pub termina", "Wyndale pub terminal", false},
        {"Wyndale pub terminal!", "Wyndale pub terminal", false},
        {"", "Wyndale pub terminal", false},
    };
    for (const CheckTextCase& c : cases) {
        SCOPED_TRACE(c.written + " / " + c.expected);
        Journal writer = NextRun(c.written);
        ASSERT_TRUE(writer.Add("Game Score", 42));
        ASSERT_TRUE(writer.Save());
        // Clears any kept copies left by the writer, so the check below sees only what the
        // reader's Load set aside.
        for (const std::string& kept : test::KeptCopies(FilePath())) std::filesystem::remove(kept);

        Journal reader = NextRun(c.expected);
        // Counts before loading, so it can be seen that a refusal leaves this count alone.
        ASSERT_TRUE(reader.Add("Info pressed", 5));
        EXPECT_EQ(reader.Load(), c.accepted);
        // An accepted load replaces values: Info pressed goes back to the file's 0, and the period
        // becomes the writer's 1.
        EXPECT_EQ(TotalOf(reader, "Game Score"), c.accepted ? 42 : 0);
        EXPECT_EQ(TotalOf(reader, "Info pressed"), c.accepted ? 0 : 5) << "refused files change nothing";
        EXPECT_EQ(reader.PeriodNumber(), c.accepted ? 1 : 0);
        EXPECT_EQ(test::KeptCopies(FilePath()).empty(), c.accepted)
            << "a refused file is kept aside before a save replaces it";
    }
}

// Loading an absent file fails without touching counts, keeping a copy or reporting anything.
TEST_F(JournalTest, MissingFileChangesNothing) {
    ASSERT_TRUE(journal.Add("Game Duration", 30));
    EXPECT_FALSE(journal.Load());
    EXPECT_FALSE(journal.Load("Elsewhere.dat"));
    EXPECT_EQ(TotalOf(journal, "Game Duration"), 30);
    EXPECT_TRUE(test::KeptCopies(FilePath()).empty());
    EXPECT_EQ(services.LastReport(), "");
}

// Load matches counter names exactly, ignoring case, unlike Add's prefix rule, and it takes the
// file's values instead of adding them. "Level 1" and "level 1" land in one sub-counter, the later
// 4 replacing both the earlier 3 and the 50 counted before. Cash Won gets a Level 4 sub-counter
// while its total, absent from the file, stays 0.
TEST_F(JournalTest, LoadingSetsValuesAndSkipsUnknownCounters) {
    FileImage image = FileImage::Standard();
    image.Head(kCheckText, 9, 5)
        .Counter("game plays", {{"", 5}, {"Level 1", 3}, {"level 1", 4}})
        .Counter("Bonus Rounds", {{"", 77}, {"Extra", 1}})
        .Counter("Game Plays Extra", {{"", 1000}})
        .Counter("Cash Won", {{"Level 4", 250}})
        .Counter("Timed Out", {{"", 6}});
    WriteUnrecordedFile(FilePath(), image.Bytes());

    ASSERT_TRUE(journal.Add("Game Plays", "Level 1", 50));
    ASSERT_TRUE(journal.Add("Timed Out", 2));
    ASSERT_TRUE(journal.Load());
    EXPECT_EQ(journal.PeriodNumber(), 9);
    const std::vector<FlatEntry> expected = {
        {"Game Plays", "", 5}, {"Game Plays", "Level 1", 4}, {"Cash Won", "", 0}, {"Cash Won", "Level 4", 250},
        {"Timed Out", "", 6},
    };
    std::vector<FlatEntry> touched;
    for (const FlatEntry& entry : Flatten(journal.Counters())) {
        const std::string& counter = std::get<0>(entry);
        if (counter == "Game Plays" || counter == "Cash Won" || counter == "Timed Out") touched.push_back(entry);
    }
    EXPECT_EQ(touched, expected) << "values taken, not added; a new sub-counter leaves the total alone";
    // Left non-zero: Game Plays 5 and 4, Cash Won's 250 and Timed Out's 6; Bonus Rounds and Game
    // Plays Extra reach nothing.
    EXPECT_EQ(NonZero(journal.Counters()).size(), 4u) << "unknown and inexact counters are skipped";
}

// Unlike Load, ParseJournalFile keeps every counter the file holds, known or not, in file order.
TEST_F(JournalTest, ParseReturnsCountersTheProgramDoesNotHave) {
    FileImage image = FileImage::Standard();
    image.Head(kCheckText, 3, 2).Counter("Bonus Rounds", {{"", 77}, {"Extra", 1}}).Counter("Game Exits", {{"", 4}});
    const auto contents = ParseJournalFile(image.Bytes(), kCheckText);
    ASSERT_TRUE(contents.has_value());
    EXPECT_TRUE(contents->complete);
    EXPECT_EQ(contents->checkText, kCheckText);
    EXPECT_EQ(contents->versionText, "1.0.0.0");
    EXPECT_EQ(contents->periodNumber, 3);
    const std::vector<FlatEntry> expected = {{"Bonus Rounds", "", 77}, {"Bonus Rounds", "Extra", 1}, {"Game Exits", "", 4}};
    EXPECT_EQ(Flatten(contents->counters), expected);
}

// Sub-counter names are cut to 1023 characters, so the second add reaches the same cut entry and a
// save reloads unchanged.
TEST_F(JournalTest, LongSubCounterNameIsCutToWhatTheFileTakesBack) {
    const std::string longName(1500, 'x');
    ASSERT_TRUE(journal.Add("Game Plays", longName, 2));
    ASSERT_TRUE(journal.Add("Game Plays", longName, 3));
    ASSERT_EQ(journal.Read("Game Plays")->size(), 2u);
    EXPECT_EQ(journal.Read("Game Plays")->at(1).name, std::string(1023, 'x'));
    ASSERT_TRUE(journal.Save());

    Journal loaded = NextRun();
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(Flatten(loaded.Counters()), Flatten(journal.Counters()));
}

// Parses every prefix of a good file: each gives a run of whole entries from the start, never
// fewer than a shorter prefix gives, and never a complete result.
TEST_F(JournalTest, FileCutShortGivesWhatIsWholeAndIsKeptAside) {
    CountEverything(journal);
    ASSERT_TRUE(journal.Save());
    const std::vector<uint8_t> whole = ReadBytes(FilePath());
    const std::vector<FlatEntry> original = Flatten(journal.Counters());
    constexpr size_t kLoadEvery = 64;  // lengths also loaded through the file (each load writes a copy)

    size_t previousCount = 0;
    // Length 0 through one byte short of the whole file.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const auto contents = ParseJournalFile(cut, kCheckText);
        // A prefix too short to hold the header gives no contents, counted here as no entries.
        const std::vector<FlatEntry> parsed = contents ? Flatten(contents->counters) : std::vector<FlatEntry>();
        ASSERT_LE(parsed.size(), original.size());
        EXPECT_TRUE(std::equal(parsed.begin(), parsed.end(), original.begin())) << "only whole entries, in file order";
        EXPECT_GE(parsed.size(), previousCount) << "more bytes never give fewer entries";
        EXPECT_FALSE(contents && contents->complete);
        previousCount = parsed.size();

        // Only every 64th length and the last one also go through Load.
        if (length % kLoadEvery != 0 && length + 1 != whole.size()) continue;
        WriteUnrecordedFile(FilePath(), cut);
        Journal loaded = NextRun();
        // A cut file loads what is whole, yet Load returns false, keeps the bytes aside and leaves
        // a report naming the file.
        EXPECT_FALSE(loaded.Load());
        std::vector<FlatEntry> expected;
        for (const FlatEntry& entry : parsed) {
            // A fresh run starts all zero, so only the parsed non-zero values show after the load.
            if (std::get<2>(entry) != 0) expected.push_back(entry);
        }
        EXPECT_EQ(NonZero(loaded.Counters()), expected);
        ASSERT_FALSE(test::KeptCopies(FilePath()).empty());
        EXPECT_EQ(ReadBytes(test::KeptCopies(FilePath()).back()), cut);
        EXPECT_NE(services.LastReport().find("Journal.dat"), std::string::npos);
    }
    // One byte short cuts only the last value, so every entry but that one survives.
    EXPECT_EQ(previousCount, original.size() - 1) << "all but the last entry read from one byte short";
}

struct DamageCase {
    const char* title;
    std::vector<uint8_t> bytes;   // the file
    bool parses;                  // ParseJournalFile gives contents
    bool complete;                // ...with every announced counter read whole
    std::vector<FlatEntry> read;  // the counters it gives
};

// Faults before the counters give no contents: a key length of 31 or 256, a position equal to the
// key length, a cut key, or a bad check or version text. Faults inside the counters stop the parse
// there, keeping the counters read whole and the whole entries of a partly read counter.
std::vector<DamageCase> DamageCases() {
    const auto standard = [] { return FileImage::Standard(); };
    // Builds a header around an all-ones key of any length and position, for the key checks.
    const auto keyOf = [](size_t length, uint32_t position) {
        return FileImage(std::vector<uint8_t>(length, 1), position);
    };
    // 1023 characters is the longest name taken; one more stops the parse.
    const std::string longest(1023, 'n');
    return {
        {"whole", standard().Head(kCheckText, 1, 1).Counter("Game Exits", {{"", 4}}).Bytes(), true, true,
         {{"Game Exits", "", 4}}},
        {"key too short", keyOf(31, 0).Head(kCheckText, 1, 0).Bytes(), false, false, {}},
        {"key too long", keyOf(256, 0).Head(kCheckText, 1, 0).Bytes(), false, false, {}},
        {"position past the key", keyOf(40, 40).Head(kCheckText, 1, 0).Bytes(), false, false, {}},
        {"key cut", std::vector<uint8_t>{0, 0, 0, 0, 40, 0, 0, 0, 1, 2, 3}, false, false, {}},
        {"check text length absurd", standard().U32(0xFFFFFFFFu).Bytes(), false, false, {}},
        {"version cut", standard().Text(kCheckText).U32(10).Byte('1').Bytes(), false, false, {}},
        {"counter count absurd, no counters", standard().Head(kCheckText, 1, 0xFFFFFFFFu).Bytes(), true, false, {}},
        {"name length 1023 is taken",
         standard().Head(kCheckText, 1, 2).Counter(longest, {{"", 1}}).Counter("Game Exits", {{"", 4}}).Bytes(), true,
         true, {{longest, "", 1}, {"Game Exits", "", 4}}},
        {"name length 1024 stops",
         standard()
             .Head(kCheckText, 1, 3)
             .Counter("Game Exits", {{"", 4}})
             .Counter(longest + "n", {{"", 1}})
             .Counter("Game Score", {{"", 9}})
             .Bytes(),
         true, false, {{"Game Exits", "", 4}}},
        {"entry count absurd", standard().Head(kCheckText, 1, 1).Text("Cash Won").U32(0x7FFFFFFFu).Text("").I32(8).Bytes(),
         true, false, {{"Cash Won", "", 8}}},
        {"entry name length absurd",
         standard().Head(kCheckText, 1, 1).Text("Cash Won").U32(2).Text("").I32(8).U32(0x80000000u).Bytes(), true, false,
         {{"Cash Won", "", 8}}},
        {"entry value cut", standard().Head(kCheckText, 1, 1).Text("Cash Won").U32(1).Text("").Byte(8).Bytes(), true,
         false, {}},
    };
}

// Checks the parse result alone; DamagedBytesNeverCrash ties Load's result to the complete flag.
TEST_F(JournalTest, DamagedLengthsStopTheParseKeepingWhatWasWhole) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.title);
        const auto contents = ParseJournalFile(c.bytes, kCheckText);
        ASSERT_EQ(contents.has_value(), c.parses);
        if (!contents) continue;
        EXPECT_EQ(contents->complete, c.complete);
        EXPECT_EQ(Flatten(contents->counters), c.read);
    }
}

// A period already at the largest int32_t stays there when a counting run saves.
TEST_F(JournalTest, LargestPeriodNumberStaysPut) {
    FileImage image = FileImage::Standard();
    image.Head(kCheckText, std::numeric_limits<int32_t>::max(), 0);
    WriteUnrecordedFile(FilePath(), image.Bytes());
    ASSERT_TRUE(journal.Load());
    ASSERT_TRUE(journal.Add("Game Launches", 1));
    ASSERT_TRUE(journal.Save());
    EXPECT_EQ(journal.PeriodNumber(), std::numeric_limits<int32_t>::max());
}

// Feeds the parser random and damaged files; a crash fails the run. For the sampled loads, Load
// succeeds exactly when the parse gives complete contents.
TEST_F(JournalTest, DamagedBytesNeverCrash) {
    CountEverything(journal);
    ASSERT_TRUE(journal.Save());
    const std::vector<uint8_t> whole = ReadBytes(FilePath());
    RandomGenerator noise(12345);
    constexpr int kRounds = 2000;
    constexpr int kLoadEvery = 50;  // rounds also loaded through the file (each load writes a copy)

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> bytes;
        // A quarter of the rounds are pure noise of random length, possibly empty.
        if (round % 4 == 0) {  // noise alone
            bytes.resize(noise.Next(600));
            for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(noise.Next(256));
        } else {  // a good file with a few bytes changed and perhaps cut
            bytes = whole;
            // A few bytes are XORed with 1 plus a draw; rounds divisible by 3 but not by 4 are
            // also cut to a random length.
            for (uint32_t flips = 1 + noise.Next(3); flips > 0; --flips) bytes[noise.Next(bytes.size())] ^= 1 + noise.Next(255);
            if (round % 3 == 0) bytes.resize(noise.Next(bytes.size()));
        }
        const auto contents = ParseJournalFile(bytes, kCheckText);
        if (round % kLoadEvery != 0) continue;
        WriteUnrecordedFile(FilePath(), bytes);
        Journal loaded = NextRun();
        EXPECT_EQ(loaded.Load(), contents.has_value() && contents->complete);
        // Whatever the file holds, the fixed counters stay, with none added or lost.
        EXPECT_EQ(loaded.Counters().size(), kFixedCounters.size());
    }
}

// Save fails, rather than creating folders, when the target folder does not exist.
TEST_F(JournalTest, SaveIntoAMissingFolderFails) {
    ASSERT_TRUE(journal.Add("Game Launches", 1));
    EXPECT_FALSE(journal.Save("no such folder/Journal.dat"));
}

}  // namespace
}  // namespace tavn
