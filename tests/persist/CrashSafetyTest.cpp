// A process killed at random moments in the middle of repeated saves leaves every file holding
// either the old content or the new one: never a torn file.

#include "base/ByteStream.h"
#include "base/SystemServices.h"
#include "game/GameSettingsDefinition.h"
#include "persist/GameSettingsFile.h"
#include "persist/HighScoreTable.h"
#include "persist/Journal.h"
#include "persist/SettingsStore.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <thread>

namespace tavn {
namespace {

// The saving child and the checking parent use the same block format and check text, so both read
// and write the files alike.
const BuiltInBlockFormat kFormat{std::string(70, 'S'), std::string(30, 'E'), "ScrambleKey"};
const std::string kCheckText(68, 'C');

// Save.dat values derived from the round number, all of them values the game's rules allow.
SaveData RoundsSaveData(uint32_t round) {
    // The modulo keeps each field within its allowed range. For example, round % (kMaxRecordRun +
    // 1) never exceeds kMaxRecordRun. ExpectConsistentFiles passes saved.resetDeadline back in as
    // the round, so that field must come out equal to round for a whole file to compare equal.
    return {round % (SaveData::kMaxRecordRun + 1), round % (SaveData::kMaxCashpotPrize + 1), 3 * round,
            static_cast<uint8_t>(round & 1), round};
}

// Saves every file over and over, each round with values derived from its round number; never returns.
[[noreturn]] void SaveForever() {
    SystemServices services;
    services.SetVariablePath("variable");
    GameSettingsFile gameSettings(services, wyndale::MakeGameSettingsDefinition({}));
    Journal journal(services, kCheckText);
    HighScoreTable highScores(services);
    highScores.Load();
    const std::vector<uint8_t> block = BuiltInEntries::Encode({}, kFormat);
    // Each round writes values that are tied together: cashpot is −2 × main, exits grow by 2 per
    // launch, and Twice is 2 × Round. A file that mixed two rounds would break the pairing.
    for (uint32_t round = 1;; ++round) {
        services.Saved() = RoundsSaveData(round);
        services.WriteSaveData();
        gameSettings.SetBalance(wyndale::kMainVariable, static_cast<float>(round));
        gameSettings.SetBalance(wyndale::kCashpotVariable, static_cast<float>(-2.0 * round));
        gameSettings.Save();
        journal.Add("Game Launches", 1);
        journal.Add("Game Exits", 2);
        journal.Save();
        highScores.Add("Player", static_cast<int32_t>(1000 + round), 0);
        highScores.Save();
        // The store is built afresh each round from an empty encoded block, and both keys are set
        // one after the other.
        SettingsStore settings(services, block, kFormat);
        settings.Set("Round", "%u", round);
        settings.Set("Twice", "%u", 2 * round);
    }
}

// True when the bytes are a whole high-score file: a count and exactly that many whole entries.
bool IsWholeHighScoreFile(const std::vector<uint8_t>& bytes) {
    // Walks entries as a count, then per entry a length, length + 16 + 4 bytes, a value count, 4
    // bytes per value and a signed number. Any short read, or a byte left over, means a torn file.
    ByteReader reader(bytes);
    uint32_t count = 0;
    if (!reader.ReadU32(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0, values = 0;
        std::string skipped;
        int32_t number = 0;
        if (!reader.ReadU32(length) || !reader.ReadText(length + 16 + 4, skipped) || !reader.ReadU32(values) ||
            !reader.ReadText(4 * size_t{values}, skipped) || !reader.ReadI32(number)) {
            return false;
        }
    }
    return reader.Remaining() == 0;
}

void ExpectConsistentFiles(int attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    SystemServices services;
    services.SetVariablePath("variable");
    // Each file is checked only if it exists, since the kill can land before its first save.
    if (std::filesystem::exists("variable/Save.dat")) {
        services.LoadSaveData();
        const SaveData& saved = services.Saved();
        EXPECT_EQ(std::filesystem::file_size("variable/Save.dat"), SaveData::kFileSize);
        // Rebuilds the expected record from the round carried in the file and compares the
        // serialised bytes.
        EXPECT_EQ(saved.Serialise(), RoundsSaveData(saved.resetDeadline).Serialise());
    }
    if (std::filesystem::exists("variable/GameSettings.dat")) {
        GameSettingsFile gameSettings(services, wyndale::MakeGameSettingsDefinition({}));
        EXPECT_TRUE(gameSettings.Load());
        EXPECT_EQ(gameSettings.Balance(wyndale::kCashpotVariable), -2 * gameSettings.Balance(wyndale::kMainVariable));
    }
    if (std::filesystem::exists("variable/Journal.dat")) {
        Journal journal(services, kCheckText);
        EXPECT_TRUE(journal.Load());
        EXPECT_EQ(journal.Read("Game Exits")->front().value, 2 * journal.Read("Game Launches")->front().value);
    }
    if (std::filesystem::exists("variable/HighScores.dat")) {
        EXPECT_TRUE(IsWholeHighScoreFile(test::ReadBytes("variable/HighScores.dat")));
    }
    if (std::filesystem::exists("User.ini")) {
        const std::string text = test::ReadText("User.ini");
        unsigned round = 0, twice = 0;
        // Both numbers must parse from the exact two-line layout. Otherwise the count is below 2
        // and the text is printed.
        EXPECT_EQ(std::sscanf(text.c_str(), "[Round]=[%u]\n[Twice]=[%u]\n", &round, &twice), 2) << text;
        EXPECT_EQ(twice, 2 * round) << text;
    }
}

// Each attempt forks a child that saves forever. The parent kills it with SIGKILL after a random 1
// to 40 ms, reaps it, and checks the files. Files stay in the same folder across attempts, so
// later kills hit saves over files that earlier attempts left. The fixed seed repeats the same
// delays on every run.
TEST(CrashSafety, KilledSavesLeaveOldOrNewFiles) {
    test::TestFolder folder;
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayMs(1, 40);
    for (int attempt = 0; attempt < 40; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // SaveForever never returns, so the child never goes on into the test body.
        if (child == 0) SaveForever();
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Confirms the child died from the signal rather than exiting on its own, for example
        // after a failed save.
        ASSERT_TRUE(WIFSIGNALED(status));
        ExpectConsistentFiles(attempt);
    }
}

}  // namespace
}  // namespace tavn
