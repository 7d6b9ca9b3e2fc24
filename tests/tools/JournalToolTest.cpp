/*
 * Runs the wyndale-journal tool against journal files saved in-process through Journal, then
 * checks its report and its failures. The fixture seeds the services' generator with state 1 over
 * a fake clock, and SaveTerminalJournal must run before a test reads Journal.dat. A whole file
 * prints a period line, a version line, a blank line and a table whose rows share one width;
 * cut-short, foreign or missing files and bad usage each give a set exit code and a stderr
 * message.
 */
#include "base/SystemServices.h"
#include "persist/Journal.h"
#include "persist/TerminalBuild.h"
#include "support/ProgramRun.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tavn {
namespace {



class JournalToolTest : public ::testing::Test {
protected:
    JournalToolTest() { services.Generator().SetState(1); }

    test::ProgramRun Run(const std::string& arguments) const { return test::RunProgram("wyndale-journal", arguments); }

    // A journal of this terminal build with a few counts, saved as Journal.dat.
    void SaveTerminalJournal() {
        // The check text is what the tool matches against; a journal saved with another text is
        // refused below.
        Journal journal(services, TerminalBuild::JournalCheckText());
        ASSERT_TRUE(journal.Add("Game Launches", 3));
        // Sub-counters add into their counter: Level 2 and Level 0 give Game Plays 3 and keep that
        // creation order.
        ASSERT_TRUE(journal.Add("Game Plays", "Level 2", 2));
        ASSERT_TRUE(journal.Add("Game Plays", "Level 0", 1));
        ASSERT_TRUE(journal.Add("Total Cash Won", 1234567));
        ASSERT_TRUE(journal.Save());
    }

    test::TestFolder folder;
    test::FakeClock clock;
    SystemServices services{clock};
};

TEST_F(JournalToolTest, PrintsPeriodVersionAndAlignedCounters) {
    SaveTerminalJournal();
    const test::ProgramRun run = Run(test::ShellQuoted(folder.File("Journal.dat")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::vector<std::string> lines = test::OutputLines(run.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Period number: 1");
    EXPECT_EQ(lines[1], "Version: " + services.VersionText());
    EXPECT_EQ(lines[2], "");
    const std::vector<std::string> table(lines.begin() + 3, lines.end());
    // Counters the terminal build defines appear even when untouched, such as Game Score with 0,
    // so the row count is fifteen counters plus the two Level rows.
    ASSERT_EQ(table.size(), 15u + 2u) << "one row per counter and per sub-counter";

    const size_t width = table.front().size();
    // Equal widths mean names are padded so every number ends in the last column, which lets
    // numberOf take the text after the last space.
    for (const std::string& row : table) EXPECT_EQ(row.size(), width) << "numbers end in one column: " << row;
    const auto rowOf = [&](const std::string& name) {
        for (const std::string& row : table) {
            // The two spaces after the name keep a prefix such as Game Plays from matching a
            // longer counter name.
            if (row.starts_with(name + "  ")) return row;
        }
        return std::string();
    };
    const auto numberOf = [](const std::string& row) { return row.substr(row.find_last_of(' ') + 1); };
    EXPECT_EQ(numberOf(rowOf("Game Launches")), "3");
    EXPECT_EQ(numberOf(rowOf("Game Plays")), "3");
    EXPECT_EQ(numberOf(rowOf("    Level 2")), "2");
    EXPECT_EQ(numberOf(rowOf("    Level 0")), "1");
    // Large counts print grouped in thousands.
    EXPECT_EQ(numberOf(rowOf("Total Cash Won")), "1,234,567");
    EXPECT_EQ(numberOf(rowOf("Game Score")), "0");
    EXPECT_EQ(table[3].substr(0, 10), "Game Plays");
    EXPECT_EQ(table[4].substr(0, 11), "    Level 2") << "sub-counters follow their counter in creation order";
    EXPECT_EQ(table[5].substr(0, 11), "    Level 0");
}

TEST_F(JournalToolTest, CutShortFilePrintsWhatIsWholeAndFails) {
    SaveTerminalJournal();
    std::vector<uint8_t> bytes = test::ReadBytes(folder.File("Journal.dat"));
    // Dropping the last 2 bytes leaves earlier counters whole: the tool still prints them, Total
    // Cash Won among them, yet exits 1 and says cut short.
    bytes.resize(bytes.size() - 2);
    test::WriteBytes(folder.File("Cut.dat"), bytes);
    const test::ProgramRun run = Run(test::ShellQuoted(folder.File("Cut.dat")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("Total Cash Won"), std::string::npos);
    EXPECT_NE(run.err.find("cut short"), std::string::npos);
}

struct FailureCase {
    const char* title;
    std::string arguments;  // given to the tool, relative to the test folder
    int exitCode;
    std::string stderrHas;  // part of the message
};

TEST_F(JournalToolTest, FailuresGiveTheirExitCodeAndAMessage) {
    // Same services, different check text: a well-formed journal of another product, which the
    // tool refuses just like plain text.
    Journal foreign(services, "A check text of some other product altogether");
    ASSERT_TRUE(foreign.Add("Game Launches", 1));
    ASSERT_TRUE(foreign.Save("Foreign.dat"));
    test::WriteText(folder.File("Text.dat"), "[fullscreen]=[yes]\n");

    // Unreadable or foreign input exits 1, usage mistakes exit 2, and an unknown option is named
    // in its message; in every case stdout stays empty.
    const FailureCase cases[] = {
        {"missing file", test::ShellQuoted(folder.File("Missing.dat")), 1, "cannot read"},
        {"foreign check text", test::ShellQuoted(folder.File("Foreign.dat")), 1, "not a journal"},
        {"not a journal at all", test::ShellQuoted(folder.File("Text.dat")), 1, "not a journal"},
        {"no path", "", 2, "usage"},
        {"two paths", "a b", 2, "usage"},
        {"unknown option", "--verbose x", 2, "--verbose"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.title);
        const test::ProgramRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(JournalToolTest, HelpPrintsUsage) {
    const test::ProgramRun run = Run("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.starts_with("usage: wyndale-journal")) << run.out;
}

}  // namespace
}  // namespace tavn
