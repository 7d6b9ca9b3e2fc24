// Every loader fed truncated, mutated and random bytes: nothing crashes, nothing reads out of
// bounds (the sanitizers watch), and each loader keeps its promise about what a bad file gives.

#include "base/SaveData.h"
#include "base/SystemServices.h"
#include "game/GameSettingsDefinition.h"
#include "persist/BuiltInEntries.h"
#include "persist/GameSettingsFile.h"
#include "persist/HighScoreTable.h"
#include "persist/Journal.h"
#include "persist/SettingsStore.h"
#include "support/TestFolder.h"
#include "sys/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tavn {
namespace {

// A 70-byte start marker, a 30-byte end marker and a scramble key; the fuzz only needs some valid
// format to build a good block with.
const BuiltInBlockFormat kFormat{std::string(70, 'S'), std::string(30, 'E'), "ScrambleKey"};
// Given both to the Journal that writes the good file and to each parse of it, so the undamaged
// file is accepted.
const std::string kCheckText(68, 'C');

// Damaged versions of a good file: every cut, single-byte changes, and random bytes.
std::vector<std::vector<uint8_t>> DamagedVersions(const std::vector<uint8_t>& good) {
    // A fixed seed gives every run the same damaged versions, so a failure can be repeated.
    std::mt19937 random(1213);
    std::vector<std::vector<uint8_t>> versions;
    // About 400 cuts at most: a 17-byte file gives step 1 and lengths 0 to 16, and a 2000-byte
    // file gives step 5. The whole length is never produced, and an empty file gives no cuts.
    const size_t cutStep = std::max<size_t>(1, good.size() / 400);
    for (size_t length = 0; length < good.size(); length += cutStep) versions.emplace_back(good.begin(), good.begin() + length);
    // Each copy gets 1 to 4 bytes overwritten (1 + i % 4). An empty file is skipped, since the
    // modulo by its size would divide by zero. A new byte may equal the old one, so some copies
    // can come out unchanged.
    for (int i = 0; i < 300 && !good.empty(); ++i) {
        std::vector<uint8_t> changed = good;
        for (int flips = 1 + i % 4; flips > 0; --flips) changed[random() % changed.size()] = static_cast<uint8_t>(random());
        versions.push_back(std::move(changed));
    }
    for (int i = 0; i < 100; ++i) {
        // Noise of 0 to 2999 bytes, unrelated to the good file.
        std::vector<uint8_t> noise(random() % 3000);
        for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
        versions.push_back(std::move(noise));
    }
    return versions;
}

class LoaderFuzzTest : public ::testing::Test {
protected:
    // Puts the services' generator in a fixed state, so each test starts from the same state.
    LoaderFuzzTest() { services.Generator().SetState(7); }

    // Writes each damaged version of the file and runs the check on it.
    void ForEachDamagedFile(const std::string& name, const std::function<void()>& check) {
        // The good file is whatever the test's setup block wrote. An assertion failing here
        // returns only from this helper and ends the test.
        const std::vector<uint8_t> good = test::ReadBytes(folder.File(name));
        ASSERT_FALSE(good.empty()) << name;
        for (const std::vector<uint8_t>& version : DamagedVersions(good)) {
            // Each version overwrites the same file in place, and the check builds fresh objects
            // that read it; afterwards the file holds the last noise version.
            test::WriteBytes(folder.File(name), version);
            check();
        }
    }

    test::TestFolder folder;
    test::FakeClock clock;
    // Declared after the clock because it is built from it; members are initialised in declaration
    // order.
    SystemServices services{clock};
};

TEST_F(LoaderFuzzTest, SaveData) {
    // SaveData is fuzzed through memory, not a file; shorter inputs only have to load without
    // crashing.
    for (const std::vector<uint8_t>& version : DamagedVersions(SaveData{1, 2, 3, 1, 5}.Serialise())) {
        SaveData data;
        data.Deserialise(version);
        if (version.size() >= SaveData::kFileSize) {
            // With at least a whole file's bytes, the values read serialise back to exactly the
            // first kFileSize bytes, so any extra bytes are ignored.
            EXPECT_EQ(data.Serialise(), std::vector(version.begin(), version.begin() + SaveData::kFileSize));
        }
    }
}

TEST_F(LoaderFuzzTest, GameSettingsLoadAllOrNothing) {
    {
        GameSettingsFile settings(services, wyndale::MakeGameSettingsDefinition({}));
        settings.SetBalance(wyndale::kMainVariable, 1234.5f);
    }  // saved as it goes
    ForEachDamagedFile(GameSettingsFile::kFileName, [&] {
        int resets = 0;
        // The callback counts resets. A failed load must reset exactly once and leave the balance
        // at zero, while a load that succeeds, damaged or not, must not reset.
        GameSettingsFile settings(services, wyndale::MakeGameSettingsDefinition([&] { ++resets; }));
        const bool loaded = settings.Load();
        EXPECT_EQ(resets, loaded ? 0 : 1);
        if (!loaded) {
            EXPECT_EQ(settings.Balance(wyndale::kMainVariable), 0.0f);
        }
    });
}

TEST_F(LoaderFuzzTest, JournalParsesOnlyWhatIsWhole) {
    {
        Journal journal(services, kCheckText);
        journal.Add("Game Plays", "Level 3", 12);
        journal.Add("Cash Won", "Level 1", 2500);
        ASSERT_TRUE(journal.Save());
    }
    ForEachDamagedFile(Journal::kFileName, [&] {
        Journal journal(services, kCheckText);
        journal.Load();
        // After loading a damaged file, the journal must hold as many counters as a fresh journal
        // that never loaded.
        EXPECT_EQ(journal.Counters().size(), Journal(services, kCheckText).Counters().size());
        const auto contents = ParseJournalFile(test::ReadBytes(folder.File(Journal::kFileName)), kCheckText);
        if (contents) {
            // Whatever the bytes, a successful parse yields no more than 4096 counters.
            EXPECT_LE(contents->counters.size(), 4096u);
        }
    });
}

TEST_F(LoaderFuzzTest, HighScoreTableIsNeverEmpty) {
    {
        HighScoreTable table(services, clock);
        table.Load();
        table.Add("Ann", 500, 0);
        ASSERT_TRUE(table.Save());
    }
    ForEachDamagedFile(HighScoreTable::kFileName, [&] {
        HighScoreTable table(services, clock);
        // Loading reports success even for damaged bytes; after SetSize(10) the table must hold at
        // least one entry, and every position below Count must give an entry.
        EXPECT_TRUE(table.Load());
        table.SetSize(10);
        EXPECT_GT(table.Count(), 0u);
        for (int position = 0; position < static_cast<int>(table.Count()); ++position) {
            ASSERT_NE(table.EntryAt(position), nullptr);
        }
    });
}

TEST_F(LoaderFuzzTest, SettingsStoreTakesAnyUserIniAndBuiltInBlock) {
    test::WriteText(folder.File(SettingsStore::kFileName), "[fullscreen]=[yes]\n[Window Coords]=[1,2]\n");
    const std::vector<uint8_t> block = BuiltInEntries::Encode({"\x04", "\x02", std::string(40, 'x')}, kFormat);
    for (const std::vector<uint8_t>& damagedBlock : DamagedVersions(block)) {
        const auto values = BuiltInEntries::Decode(damagedBlock, kFormat);
        // Damaged blocks may decode to fewer entries, but never to more than kMaxEntries.
        EXPECT_LE(values.size(), BuiltInEntries::kMaxEntries);
    }
    ForEachDamagedFile(SettingsStore::kFileName, [&] {
        SettingsStore settings(services, block, kFormat);
        // The result is ignored; the lookup only has to survive the damaged text.
        settings.Lookup("fullscreen", SettingsStore::Kind::Text);
        EXPECT_EQ(settings.BuiltInFirstByte("1"), 4);
    });
}

TEST_F(LoaderFuzzTest, RegistrySkipsDamagedLines) {
    // One registry object serves every damaged version, so each query and set must cope with
    // whatever the file holds at that moment.
    sys::Registry registry(folder.File("Registry.txt"));
    ASSERT_TRUE(registry.SetValue("HKEY_LOCAL_MACHINE", "Key\\Name", "value", sys::Registry::kText));
    // A value holding a tab puts a second, differently shaped line into the good file.
    ASSERT_TRUE(registry.SetValue("HKEY_LOCAL_MACHINE", "Key\\Other", "tab\there", sys::Registry::kText));
    ForEachDamagedFile("Registry.txt", [&] {
        std::string read;
        registry.QueryValue("HKEY_LOCAL_MACHINE", "Key\\Name", &read, sys::Registry::kText);
        // Whatever the damaged line holds, the value read stays shorter than the query buffer.
        EXPECT_LT(read.size(), sys::Registry::kQueryBufferSize);
        EXPECT_TRUE(registry.SetValue("HKEY_LOCAL_MACHINE", "Key\\Third", "x", sys::Registry::kText));
    });
}

}  // namespace
}  // namespace tavn
