// Whole-program runs: the shipped program started in a fresh run folder, as a terminal starts it.

#include "base/SystemServices.h"
#include "game/GameSettingsDefinition.h"
#include "persist/GameSettingsFile.h"
#include "persist/HighScoreTable.h"
#include "persist/Journal.h"
#include "persist/TerminalBuild.h"
#include "platform/HostSimulator.h"
#include "sys/DispatchClient.h"
#include "support/ProgramRun.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace tavn {
namespace {

// Runs the program in the current folder, as a terminal starts it; its exit status.
int RunWyndale() { return test::RunProgram("wyndale").exitCode; }

namespace fs = std::filesystem;

// A counter's total in the journal the runs left behind.
int32_t JournalTotal(const std::string& counter) {
    SystemServices services;
    services.SetVariablePath("variable");
    Journal journal(services, TerminalBuild::JournalCheckText());
    EXPECT_TRUE(journal.Load());
    return journal.Read(counter)->front().value;
}

TEST(ProgramRun, StartsAttachesSavesEveryFileAndEndsCleanly) {
    test::TestFolder folder;
    fs::create_directories("variable/output");
    test::WriteText("User.ini", "// operator notes\n[Window Coords]=[112,80]\n");

    ASSERT_EQ(RunWyndale(), 0) << test::ReadText("program.err");
    ASSERT_EQ(RunWyndale(), 0) << test::ReadText("program.err");

    for (const char* file : {"variable/Journal.dat", "variable/GameSettings.dat", "variable/Save.dat",
                             "variable/HighScores.dat"}) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    EXPECT_FALSE(fs::exists("variable/output/executing"));
    EXPECT_FALSE(fs::exists("variable/output/error.txt")) << test::ReadText("variable/output/error.txt");
    EXPECT_EQ(test::ReadText("User.ini"), "[Window Coords]=[112,80]\n");
    EXPECT_EQ(JournalTotal("Game Launches"), 2);
    EXPECT_EQ(JournalTotal("Game Exits"), 2);
}

TEST(ProgramRun, UnreachablePlatformChosenByTheOperatorStopsTheRun) {
    test::TestFolder folder;
    test::WriteText("User.ini", "[PlatformCommunicationProtocols]=[itbox]\n");
    EXPECT_EQ(RunWyndale(), 1);
    EXPECT_NE(test::ReadText("variable/output/error.txt").find("[ CEng ] Failed to attach to a platform forced by user key"),
              std::string::npos);
    EXPECT_FALSE(fs::exists("variable/Journal.dat"));
}

// What the folder holds, leaving out the host simulator's own files.
std::map<std::string, std::string> TerminalFiles(const std::string& folder) {
    auto contents = test::FolderContents(folder);
    std::erase_if(contents, [](const auto& entry) {
        return entry.first.starts_with("registry") || entry.first.starts_with("hostsim-ledger");
    });
    return contents;
}

// A terminal that has run for a while: balances, a cashpot, a record run, a reset deadline, counts
// and scores, all in the variable folder as the program keeps them.
void MakeRunTerminal() {
    SystemServices services;
    services.SetVariablePath("variable");
    services.Saved() = {12, 2500, 512'000, 1, 4'000'000'000u};
    services.WriteSaveData();
    GameSettingsFile gameSettings(services, wyndale::MakeGameSettingsDefinition({}));
    gameSettings.SetBalance(wyndale::kMainVariable, 1234.5f);
    gameSettings.SetBalance(wyndale::kCashpotVariable, -77);
    ASSERT_TRUE(gameSettings.Save());
    Journal journal(services, TerminalBuild::JournalCheckText());
    journal.Add("Game Launches", 1138);
    ASSERT_TRUE(journal.Save());
    HighScoreTable highScores(services);
    highScores.Load();
    highScores.SetSize(10);
    ASSERT_TRUE(highScores.Save());
}

TEST(ProgramRun, AStartThatStopsAtThePlatformLeavesEveryFileAsItWas) {
    const struct {
        const char* key;
        std::vector<std::string> host;  // empty: no host running
        const char* control;            // the host's fault at the handshake; "" for none
    } cases[] = {
        {"itbox", {}, ""},
        {"gamestec", {"--protocol", "shell", "--registry", "registry"}, "garbage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        test::TestFolder folder;
        MakeRunTerminal();
        test::WriteText("User.ini", std::string("[PlatformCommunicationProtocols]=[") + c.key + "]\n");
        ::setenv(sys::DispatchClient::kRegistryVariable, folder.File("registry").c_str(), 1);
        std::optional<test::HostSimulator> host;
        if (!c.host.empty()) {
            host.emplace(c.host);
            ASSERT_TRUE(host->Ready());
            if (*c.control != '\0') ASSERT_EQ(host->Command(c.control), "ok");
        }
        const auto before = TerminalFiles(folder.Path());
        const int status = RunWyndale();
        ::unsetenv(sys::DispatchClient::kRegistryVariable);
        host.reset();

        EXPECT_EQ(status, 1);
        auto after = TerminalFiles(folder.Path());
        EXPECT_NE(after["variable/output/error.txt"].find("[ CEng ] Failed to attach to a platform"), std::string::npos);
        for (const char* added : {"program.out", "program.err", "variable/output", "variable/output/error.txt"}) {
            after.erase(added);
        }
        EXPECT_EQ(after, before) << "nothing changed, nothing written beside the program";
    }
}

}  // namespace
}  // namespace tavn
