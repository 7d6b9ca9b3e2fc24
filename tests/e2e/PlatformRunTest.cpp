// Whole-program runs against the host platform simulator: the operator's User.ini key chooses
// the platform (the shipped build attaches none by itself), and the program says goodbye to it
// with the protocol's own text when it ends.

#include "platform/HostSimulator.h"
#include "support/ProgramRun.h"
#include "support/TestFolder.h"
#include "sys/DispatchClient.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace tavn {
namespace {

// Runs the program in the current folder, as a terminal starts it; its exit status.
int RunWyndale() { return test::RunProgram("wyndale").exitCode; }

namespace fs = std::filesystem;
using Requests = std::vector<std::string>;

// Each case pairs the operator's key with the simulator's arguments and the exact requests its log
// must hold; "OPEN" and "open" both lead to the same two open-protocol requests, the second ending
// the session.
TEST(PlatformRun, TheOperatorsKeyAttachesTheHostAndTheRunEndsWithItsGoodbye) {
    const struct {
        const char* key;
        std::vector<std::string> host;
        Requests requests;
    } cases[] = {
        {"OPEN", {"--protocol", "open", "--extended", "--golden-ticket", "1"}, {"XINI\\r\\n", "TERM\\r\\n"}},
        {"open", {"--protocol", "open"}, {"XINI\\r\\n", "TERM\\r\\n"}},
        {"itbox", {"--protocol", "itbox"}, {"TERM|0|0|0|0|\\r\\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        test::TestFolder folder;
        // The key is User.ini's only line, so the platform the program attaches comes from this
        // key alone.
        test::WriteText("User.ini", std::string("[PlatformCommunicationProtocols]=[") + c.key + "]\n");
        test::HostSimulator host(c.host);
        // The host must be listening before the program starts; without it the attach fails and
        // the run ends with status 1, as the last test shows.
        ASSERT_TRUE(host.Ready());
        ASSERT_EQ(RunWyndale(), 0) << test::ReadText("program.err");
        // The host is stopped before its requests are compared.
        host.Stop();
        EXPECT_EQ(host.Requests(), c.requests);
        // A journal in the variable folder shows the run got past the attach; a failed attach
        // leaves none.
        EXPECT_TRUE(fs::exists("variable/Journal.dat"));
        EXPECT_FALSE(fs::exists("variable/output/error.txt")) << test::ReadText("variable/output/error.txt");
    }
}

TEST(PlatformRun, UnderTheShellTheOddPenceOfTheBankGoBackToTheCreditAtExit) {
    test::TestFolder folder;
    const std::string registry = folder.File("registry");
    ::setenv(sys::DispatchClient::kRegistryVariable, registry.c_str(), 1);
    test::WriteText("User.ini", "[PlatformCommunicationProtocols]=[gamesnet]\n");
    test::HostSimulator host({"--protocol", "shell", "--registry", registry, "--bank", "250"});
    ASSERT_TRUE(host.Ready());
    const int status = RunWyndale();
    ::unsetenv(sys::DispatchClient::kRegistryVariable);
    ASSERT_EQ(status, 0) << test::ReadText("program.err");
    // Worked case: a bank of 250 ends as bank=200 and credit=50, so the odd 50 pence move back to
    // the credit, matching the closing "CALL 43 50". The status is read while the host still runs.
    EXPECT_EQ(host.Command("status"), "ok credit=50 bank=200");
    host.Stop();
    EXPECT_EQ(host.Requests(), (Requests{"DISPATCH ClientShell.ClientShellInterface3\\n", "CALL 20 0\\n",
                                         "CALL 20 1\\n", "CALL 14\\n", "CALL 43 50\\n"}));
    // Under this key the journal is kept in ~system rather than variable.
    EXPECT_TRUE(fs::exists("~system/Journal.dat"));
}

TEST(PlatformRun, AHostThatIsNotRunningStopsTheRunBeforeAnythingIsLoaded) {
    const struct {
        const char* key;
        const char* linkMessage;
    } cases[] = {{"open", "Failed to connect socket"}, {"gamestec", "Failed to create interface"}};
    // No simulator is started here, so each key's link step fails with its own message.
    for (const auto& [key, linkMessage] : cases) {
        SCOPED_TRACE(key);
        test::TestFolder folder;
        ::setenv(sys::DispatchClient::kRegistryVariable, folder.File("registry").c_str(), 1);
        test::WriteText("User.ini", std::string("[PlatformCommunicationProtocols]=[") + key + "]\n");
        const int status = RunWyndale();
        ::unsetenv(sys::DispatchClient::kRegistryVariable);
        EXPECT_EQ(status, 1);
        const std::string errors = test::ReadText("variable/output/error.txt");
        // The protocol layer's link message and CEng's attach failure must both appear in
        // error.txt.
        EXPECT_NE(errors.find(std::string("[ CPlatformCommunicationProtocols ] ") + linkMessage + "\n"),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("[ CEng ] Failed to attach to a platform forced by user key"), std::string::npos)
            << errors;
        // A missing journal shows the run stopped before loading or saving its files.
        EXPECT_FALSE(fs::exists("variable/Journal.dat"));
    }
}

}  // namespace
}  // namespace tavn
