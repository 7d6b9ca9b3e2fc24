// The integrity record and last good copy beside each money and accounts file: every damage is
// either repaired from the copy or reported with nothing taken, failed saves are reported and
// retried, and a damaged file is kept aside without ever overwriting an earlier kept one.

#include "base/GuardedFile.h"

#include "base/SystemServices.h"
#include "game/GameSettingsDefinition.h"
#include "persist/GameSettingsFile.h"
#include "persist/HighScoreTable.h"
#include "persist/Journal.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

namespace tavn {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The guarded file's name; Path appends a suffix to it to reach the integrity record (".sha256")
// and the last good copy (".good") that the cases below damage.
constexpr const char* kFile = "Money.dat";
// Sixty-eight characters passed to every Journal built here; the same text is given when a journal
// is written and when it is loaded again.
const std::string kCheckText(68, 'C');

// Copies the characters byte for byte with no terminator, so "balances" gives eight bytes.
Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Each test gets its own TestFolder, a FakeClock and SystemServices rooted at "variable";
// GuardedFile objects are built fresh for every call, so only files on disk carry state from a
// Save to a Load.
class GuardedFileTest : public ::testing::Test {
protected:
    // The variable path must be set before any name is formed, since Path and the tests'
    // VariableFile calls resolve under it.
    GuardedFileTest() { services.SetVariablePath("variable"); }

    // Path() is the guarded file itself; Path(".sha256") and Path(".good") are the record and copy
    // beside it, as the "record damaged" and "file and copy damaged" cases write them.
    std::string Path(const std::string& suffix = "") { return services.VariableFile(kFile + suffix); }
    // Reports from this GuardedFile carry "[ Tester ] ", which the message check at the case loop
    // depends on.
    GuardedFile Guarded() { return GuardedFile(services, "Tester", kFile); }
    // Empty when nothing was reported; the undamaged case expects exactly "".
    std::string Errors() { return test::ReadText(services.OutputFolder() + "/error.txt"); }

    test::TestFolder folder;
    test::FakeClock clock;
    // Declared after clock because it is built from it; moving it above the clock would hand it an
    // unconstructed object.
    SystemServices services{clock};
};

// Each case starts from an empty variable folder, saves older then good so that the file, its
// record and its last good copy all describe good, applies one damage and loads once.
TEST_F(GuardedFileTest, EachDamageIsRepairedFromTheLastGoodCopyOrReported) {
    const Bytes older = BytesOf("balances of yesterday");
    const Bytes good = BytesOf("balances of today");
    const struct {
        const char* damage;
        std::function<void()> make;
        std::optional<Bytes> loaded;  // what the load gives
        const char* message;          // what the report says after "Money.dat"
        bool kept;                    // the damaged file is kept aside
    } cases[] = {
        {"none", [] {}, good, nullptr, false},
        {"bit flipped", [&] { test::WriteBytes(Path(), BytesOf("balances of tod`y")); }, good,
         "Money.dat does not match its integrity record; the last good copy was restored", true},
        {"cut short", [&] { test::WriteBytes(Path(), BytesOf("balances")); }, good,
         "Money.dat does not match its integrity record; the last good copy was restored", true},
        {"swapped for an older good file", [&] { test::WriteBytes(Path(), older); }, good,
         "Money.dat does not match its integrity record; the last good copy was restored", true},
        {"deleted", [this] { fs::remove(Path()); }, good,
         "Money.dat is missing; the last good copy was restored", false},
        {"record damaged", [this] { test::WriteText(Path(".sha256"), std::string(64, '0') + "  Money.dat\n"); },
         good, "The integrity record of Money.dat is damaged; the file agrees with its last good copy", false},
        {"file and copy damaged",
         [this] {
             test::WriteBytes(Path(), BytesOf("x"));
             test::WriteBytes(Path(".good"), BytesOf("y"));
         },
         std::nullopt, "Money.dat does not match its integrity record and no good copy is left", true},
    };
    // The cases share the fixture's folder, so each one clears it first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // Clearing removes records, copies and kept files left by the previous case; without it
        // the kept-copy count below would grow from case to case.
        fs::remove_all(services.VariableFolder());
        ASSERT_TRUE(Guarded().Save(older));
        // After this second save, older is a whole file that once matched a record but no longer
        // does, which is what the swap case writes back.
        ASSERT_TRUE(Guarded().Save(good));
        c.make();
        // Taken before Load because a repair replaces the file on disk; a kept copy must equal
        // these damaged bytes, not the restored ones.
        const Bytes beforeLoad = test::ReadBytes(Path());

        EXPECT_EQ(Guarded().Load(), c.loaded);
        if (c.message == nullptr) {
            EXPECT_EQ(Errors(), "");
        } else {
            // A search rather than equality, so other text written to error.txt around the message
            // does not fail the case.
            EXPECT_NE(Errors().find(std::string("[ Tester ] ") + c.message), std::string::npos) << Errors();
        }
        // Exactly one kept copy for damage to the file itself, none for deletion or a damaged
        // record.
        EXPECT_EQ(test::KeptCopies(Path()).size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(test::ReadBytes(test::KeptCopies(Path()).front()), beforeLoad);
        }
        // Where content came back, the file on disk is whole again and a second fresh Load returns
        // the same bytes.
        if (c.loaded) {
            EXPECT_EQ(test::ReadBytes(Path()), *c.loaded) << "the file is whole again";
            EXPECT_EQ(Guarded().Load(), c.loaded) << "and loads without a report";
        }
    }
}

// A file with no record is taken as it stands with no report, and Load writes both a record and a
// last good copy for it; once that is done, the same file changed on disk is damage and the copy
// is loaded instead.
TEST_F(GuardedFileTest, AFileWithoutARecordIsAcceptedOnceAndGetsOne) {
    // No Save has run yet, so the folder is made by hand before the bare file is written into it.
    fs::create_directories(services.VariableFolder());
    test::WriteBytes(Path(), BytesOf("from an older build"));
    EXPECT_EQ(Guarded().Load(), BytesOf("from an older build"));
    EXPECT_EQ(Errors(), "");
    EXPECT_TRUE(fs::exists(Path(".sha256")));
    EXPECT_EQ(test::ReadBytes(Path(".good")), BytesOf("from an older build"));

    test::WriteBytes(Path(), BytesOf("changed behind its back"));
    EXPECT_EQ(Guarded().Load(), BytesOf("from an older build")) << "from now on it is checked";
}

// Two damages in a row each leave a kept copy, and the second does not replace the first; the test
// expects the copies listed in the order they were kept.
TEST_F(GuardedFileTest, KeptCopiesNeverOverwriteEachOther) {
    ASSERT_TRUE(Guarded().Save(BytesOf("good")));
    for (const char* damaged : {"first damage", "second damage"}) {
        test::WriteText(Path(), damaged);
        ASSERT_EQ(Guarded().Load(), BytesOf("good"));
    }
    const auto kept = test::KeptCopies(Path());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(test::ReadText(kept[0]), "first damage");
    EXPECT_EQ(test::ReadText(kept[1]), "second damage");
}

// One good save, then a folder stands where the journal goes, so every later save fails. Run 1
// loads 1138 from the copy and adds 1; its saves fail, yet run 2 loads 1139, so the added count is
// not lost.
TEST_F(GuardedFileTest, AJournalThatCannotBeSavedIsReportedRetriedAndLosesNothing) {
    {
        Journal journal(services, kCheckText);
        journal.Add("Game Launches", 1138);
        ASSERT_TRUE(journal.Save());
    }
    fs::remove(services.VariableFile(Journal::kFileName));
    // Replacing the file then fails with "Is a directory", the text the report check looks for.
    fs::create_directory(services.VariableFile(Journal::kFileName));  // a folder stands where the file goes
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Journal journal(services, kCheckText);
        journal.Load();
        EXPECT_EQ(journal.Read("Game Launches")->front().value, 1137 + run) << "the counts come from the copy";
        journal.Add("Game Launches", 1);
        // Saved twice so that a second attempt after a failure is made and fails the same way,
        // returning false both times.
        EXPECT_FALSE(journal.Save());
        EXPECT_FALSE(journal.Save());
        EXPECT_NE(services.LastReport().find("[ Journal ] Journal.dat could not be saved: Journal.dat: cannot replace "
                                             "the file: Is a directory"),
                  std::string::npos)
            << services.LastReport();
    }
}

// Values outside what a game can produce count as damage however the file came to be written.
// Unrecorded and properly recorded files fall back to a default SaveData; a file overwritten after
// a good save falls back to that good save. Each run reports under Save.dat.
TEST_F(GuardedFileTest, SaveDataThatNoGameCanProduceIsDamage) {
    enum class Written { ByAnOlderBuild, ByTheProgram, OverAGoodFile };
    const struct {
        const char* title;
        SaveData values;
        Written written;
    } cases[] = {
        {"record run above 26", {27, 0, 0, 0, 5}, Written::ByAnOlderBuild},
        {"cashpot prize above the top prize", {3, 3'539'992'832u, 0, 0, 5}, Written::ByAnOlderBuild},
        {"cashpot value above its start", {3, 2500, 750'001, 0, 5}, Written::ByTheProgram},
        {"falling flag neither 0 nor 1", {3, 2500, 0, 2, 5}, Written::OverAGoodFile},
    };
    // A valid record whose last good copy the OverAGoodFile case falls back to.
    const SaveData good{20, 2500, 750'000, 1, 77};
    const std::string file = services.VariableFile("Save.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove_all(services.VariableFolder());
        // The over-a-good-file case first saves good values so a record and copy exist, then
        // overwrites the file alone.
        services.Saved() = c.written == Written::OverAGoodFile ? good : c.values;
        services.WriteSaveData();
        if (c.written == Written::ByAnOlderBuild) test::WriteUnrecordedFile(file, c.values.Serialise());
        if (c.written == Written::OverAGoodFile) test::WriteBytes(file, c.values.Serialise());

        // A second SystemServices on the same folder acts as the next run; nothing read by the
        // first one is shared.
        SystemServices next(clock);
        next.SetVariablePath("variable");
        next.LoadSaveData();
        const SaveData expected = c.written == Written::OverAGoodFile ? good : SaveData{};
        EXPECT_EQ(next.Saved().Serialise(), expected.Serialise());
        EXPECT_NE(next.LastReport().find("[ SystemServices ] Save.dat"), std::string::npos) << next.LastReport();
    }
}

// One of the four files: how a terminal writes it, and its content as a fresh run loads it.
struct MoneyFile {
    // Used both for the file's path and to find the repair in the report.
    const char* name;
    std::function<void(SystemServices&, const sys::TimeSource&)> write;
    // Renders what a fresh run loaded as text, so contents of any of the four kinds compare as
    // plain strings.
    std::function<std::string(SystemServices&, const sys::TimeSource&)> load;
};

// Four files, each written with fixed content through the class that owns it; the sweep below
// damages each one.
const MoneyFile kMoneyFiles[] = {
    {"Save.dat",
     [](SystemServices& services, const sys::TimeSource&) {
         services.Saved() = {12, 2500, 512'000, 1, 4'000'000'000u};
         services.WriteSaveData();
     },
     [](SystemServices& services, const sys::TimeSource&) {
         // Serialising the loaded SaveData compares every field at once rather than a few picked
         // ones.
         services.LoadSaveData();
         const Bytes bytes = services.Saved().Serialise();
         return std::string(bytes.begin(), bytes.end());
     }},
    {"Journal.dat",
     [](SystemServices& services, const sys::TimeSource&) {
         Journal journal(services, kCheckText);
         journal.Add("Game Launches", 1138);
         journal.Add("Game Plays", "Level 2", 40);
         journal.Add("Cash Won", "Level 1", 2500);
         journal.Save();
     },
     [](SystemServices& services, const sys::TimeSource&) {
         Journal journal(services, kCheckText);
         journal.Load();
         std::ostringstream text;
         text << journal.PeriodNumber();
         // Produces one " counter/entry=value" item per entry after the period number.
         for (const JournalCounter& counter : journal.Counters()) {
             for (const JournalEntry& entry : counter.entries) text << ' ' << counter.name << '/' << entry.name << '=' << entry.value;
         }
         return text.str();
     }},
    {"GameSettings.dat",
     [](SystemServices& services, const sys::TimeSource&) {
         GameSettingsFile settings(services, wyndale::MakeGameSettingsDefinition({}));
         settings.SetBalance(wyndale::kMainVariable, 1234.5f);
         settings.SetBalance(wyndale::kCashpotVariable, -77);
         settings.Save();
     },
     [](SystemServices& services, const sys::TimeSource&) {
         GameSettingsFile settings(services, wyndale::MakeGameSettingsDefinition({}));
         std::ostringstream text;
         text << settings.Load();
         // The text holds the Load result followed by the balance of each slot, so a wrong result
         // or any changed slot shows up.
         for (int slot = 0; slot < GameSettingsFile::kSlots; ++slot) text << ' ' << settings.Balance(0, slot);
         return text.str();
     }},
    {"HighScores.dat",
     [](SystemServices& services, const sys::TimeSource& clock) {
         HighScoreTable table(services, clock);
         // Load comes before SetSize, the same order StartFresh uses in the high score tests.
         table.Load();
         table.SetSize(10);
         table.Add("Ann", 500, 0);
         table.Save();
     },
     [](SystemServices& services, const sys::TimeSource& clock) {
         HighScoreTable table(services, clock);
         table.Load();
         std::ostringstream text;
         // EntryAt returns nullptr past the last entry, which ends the loop.
         for (int position = 0; table.EntryAt(position) != nullptr; ++position) {
             const HighScoreEntry& entry = *table.EntryAt(position);
             text << ' ' << entry.name << '=' << entry.score << '@' << entry.time.second << '/' << entry.lifetime;
         }
         return text.str();
     }},
};

// Single-bit flips (every bit of the file's head and of Save.dat, a seeded sample of the rest), a
// spread of cuts, and the file swapped for an older good one: each load gives the content as saved
// and reports the repair. The sweep runs in memory when the host has a memory file system, so that
// its many flushes to disk cost nothing.
class IntegritySweepTest : public ::testing::Test {
protected:
    // Uses /dev/shm when it is a directory, otherwise the system's temporary folder.
    static std::string MemoryFolder() { return fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string(); }

    // The comma expression sets TMPDIR before the optional TestFolder is built with std::in_place,
    // and the body removes it again, so the variable reaches only that construction.
    IntegritySweepTest() : folder((::setenv("TMPDIR", MemoryFolder().c_str(), 1), std::in_place)) {
        ::unsetenv("TMPDIR");
    }

    // Loads the damaged file in a fresh run: the content must be the saved one and a report made.
    void ExpectRepaired(const MoneyFile& file, const Bytes& damaged, const std::string& expected, const Bytes& good) {
        // The same place services.VariableFile gives once the variable path is "variable".
        const std::string path = folder->File(std::string("variable/") + file.name);
        test::WriteBytes(path, damaged);
        // A fresh SystemServices per damage, so LastReport holds only this load's report.
        SystemServices services(clock);
        services.SetVariablePath("variable");
        // A failing ASSERT here ends only this call; the sweep goes on with the next damage.
        ASSERT_EQ(file.load(services, clock), expected);
        ASSERT_NE(services.LastReport().find(file.name), std::string::npos) << "a repair is never silent";
        ASSERT_EQ(test::ReadBytes(path), good);
        // Kept copies are deleted after each damage so hundreds of them do not pile up in the
        // folder.
        for (const std::string& kept : test::KeptCopies(path)) fs::remove(kept);
    }

    // Every bit of the first kHeadBytes bytes, then kSampledBits more drawn with a fixed seed.
    static std::vector<size_t> FlippedBits(size_t fileSize) {
        constexpr size_t kHeadBytes = 24;
        constexpr int kSampledBits = 400;
        std::vector<size_t> bits;
        for (size_t bit = 0; bit < 8 * std::min(fileSize, kHeadBytes); ++bit) bits.push_back(bit);
        if (fileSize <= kHeadBytes) return bits;
        // A fixed seed picks the same sampled bits on every run.
        std::mt19937 random(1213);
        // The range starts after the head, so samples never repeat bits already flipped one by
        // one.
        std::uniform_int_distribution<size_t> pick(8 * kHeadBytes, 8 * fileSize - 1);
        for (int i = 0; i < kSampledBits; ++i) bits.push_back(pick(random));
        return bits;
    }

    test::FakeClock clock;
    // Optional, so the constructor can set TMPDIR before building it.
    std::optional<test::TestFolder> folder;
};

// Each file is written twice with the clock advanced a second, giving an older and a current
// version; a clean load of the current one must report nothing, and its text is what every
// repaired load must match.
TEST_F(IntegritySweepTest, NoFlipCutOrSwapOfAMoneyFileIsTakenSilently) {
    for (const MoneyFile& file : kMoneyFiles) {
        SCOPED_TRACE(file.name);
        SystemServices services(clock);
        services.SetVariablePath("variable");
        const std::string path = services.VariableFile(file.name);
        file.write(services, clock);
        const Bytes older = test::ReadBytes(path);
        clock.AdvanceSeconds(1);
        file.write(services, clock);
        const Bytes good = test::ReadBytes(path);
        // An empty file would leave nothing to flip or cut.
        ASSERT_FALSE(good.empty());
        const std::string expected = file.load(services, clock);
        ASSERT_EQ(services.LastReport(), "");

        for (const size_t bit : FlippedBits(good.size())) {
            SCOPED_TRACE("bit " + std::to_string(bit));
            Bytes damaged = good;
            // Bit 13 flips byte 1 with mask 0x20.
            damaged[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
            ExpectRepaired(file, damaged, expected, good);
        }
        // The step is 1 + size / 64, so a 200-byte file is cut to 0, 4, …, 196: about 64 cuts
        // whatever the size, never the full length.
        for (size_t length = 0; length < good.size(); length += 1 + good.size() / 64) {
            SCOPED_TRACE("cut to " + std::to_string(length));
            ExpectRepaired(file, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), expected, good);
        }
        // Skipped when the two writes gave the same bytes, since writing them back would not be
        // damage.
        if (older != good) ExpectRepaired(file, older, expected, good);
    }
}

}  // namespace
}  // namespace tavn
