// Whole-program runs: the shipped program started in a fresh run folder, as a terminal starts it.

#include "base/SystemServices.h"
#include "persist/Journal.h"
#include "persist/TerminalBuild.h"
#include "support/ProgramRun.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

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

}  // namespace
}  // namespace tavn
