// The simulator itself as an operator meets it: its command line, the control socket, the ledger
// of account changes, and the files it leaves behind (none).

#include "platform/HostSimulator.h"
#include "support/ProgramRun.h"
#include "support/TestFolder.h"
#include "sys/StreamSocket.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace tavn {
namespace {

namespace fs = std::filesystem;

// Runs the simulator to its end; everything it printed is left in "printed".
int RunSimulator(const std::string& arguments, std::string& printed) {
    const test::ProgramRun run = test::RunProgram("wyndale-hostsim", arguments);
    // Both streams are joined, so a check for a message finds it whether the simulator wrote it to
    // standard output or to standard error.
    printed = run.out + run.err;
    return run.exitCode;
}

// One command over the control socket; the answer line.
std::string ControlCommand(const std::string& socketPath, const std::string& command) {
    sys::StreamSocket control;
    // A failed connect or send gives the empty string, which none of the expected answers equals,
    // so the check fails without waiting for a reply.
    if (!control.ConnectLocal(socketPath) || !control.Send(command + "\n", 1000)) return "";
    std::string answer;
    char piece[256];
    // Reading stops at the first newline, or when nothing arrives within 5000 ms, so a silent
    // simulator costs at most about five seconds per wait.
    while (answer.find('\n') == std::string::npos && control.WaitReadable(5000) == sys::StreamSocket::Wait::Readable) {
        const long received = control.ReceiveOnce(piece, sizeof piece);
        if (received <= 0) break;
        answer.append(piece, static_cast<size_t>(received));
    }
    // Anything after the first newline is dropped; with no newline, find gives npos and substr
    // returns everything that arrived.
    return answer.substr(0, answer.find('\n'));
}

TEST(HostSimulator, CommandLineGivesHelpAndRefusesWhatItDoesNotKnow) {
    test::TestFolder folder;
    std::string printed;
    EXPECT_EQ(RunSimulator("--help", printed), 0);
    EXPECT_NE(printed.find("--protocol itbox|open|words|shell|library"), std::string::npos);
    for (const char* wrong : {"", "--protocol telex", "--protocol open --credit lots", "--protocol open --stakes 1,x",
                              "--protocol open --colour blue", "--protocol open --ledger"}) {
        SCOPED_TRACE(wrong);
        // Each of these command lines, the empty one included, must end with status 2 and print
        // the usage text; "--ledger" with no value counts as wrong too.
        EXPECT_EQ(RunSimulator(wrong, printed), 2);
        EXPECT_NE(printed.find("usage:"), std::string::npos);
    }
}

TEST(HostSimulator, ControlSocketChangesTheAccountsAndTheLedgerRecordsEachChange) {
    test::TestFolder folder;
    const std::string control = folder.File("control.sock");
    test::HostSimulator host({"--protocol", "words", "--credit", "100", "--control", control});
    ASSERT_TRUE(host.Ready());
    EXPECT_EQ(ControlCommand(control, "coin 250"), "ok");
    EXPECT_EQ(ControlCommand(control, "bank 40"), "ok");
    // The credit is the starting 100 plus the coin of 250, which is 350. "bank 40" sets the bank
    // to 40.
    EXPECT_EQ(ControlCommand(control, "status"), "ok credit=350 bank=40");
    EXPECT_EQ(ControlCommand(control, "kill"), "error this protocol has no KILL");
    EXPECT_EQ(ControlCommand(control, "fly"), "error unknown command fly (try help)");
    EXPECT_EQ(host.Command("credit 5"), "ok");
    host.Stop();
    // "credit 5" sets the credit rather than adding to it (350 -> 5). Refused commands and
    // "status" leave no ledger line, so exactly three lines remain.
    EXPECT_EQ(host.LedgerLines(), (std::vector<std::string>{"credit 100 -> 350", "bank 0 -> 40", "credit 350 -> 5"}));
    EXPECT_FALSE(fs::exists(control));
}

TEST(HostSimulator, TheShellRegistersWhileItRunsAndOnlyThen) {
    test::TestFolder folder;
    const std::string registry = folder.File("registry");
    const std::string registration = registry + "/ClientShell.ClientShellInterface3";
    {
        test::HostSimulator host({"--protocol", "shell", "--registry", registry});
        ASSERT_TRUE(host.Ready());
        // The registration file holds the path of the shell's socket, which is the registration
        // path plus ".sock", followed by a newline.
        EXPECT_EQ(test::ReadText(registration), registration + ".sock\n");
        {
            test::HostSimulator second({"--protocol", "shell", "--registry", registry});
            // A second shell on the same registry never becomes ready, and when it ends it leaves
            // the first one's registration as it was (checked just below).
            EXPECT_FALSE(second.Ready());
        }
        EXPECT_EQ(test::ReadText(registration), registration + ".sock\n");
    }
    // Ending the first host removes both its registration and its socket file.
    EXPECT_FALSE(fs::exists(registration));
    EXPECT_FALSE(fs::exists(registration + ".sock"));
}

TEST(HostSimulator, ASecondHostOnTheSamePortDoesNotStart) {
    test::TestFolder folder;
    test::HostSimulator first({"--protocol", "itbox"});
    ASSERT_TRUE(first.Ready());
    std::string printed;
    EXPECT_EQ(RunSimulator("--protocol open --quiet", printed), 1);
    EXPECT_NE(printed.find("cannot listen on 127.0.0.1:6667"), std::string::npos);
}

}  // namespace
}  // namespace tavn
