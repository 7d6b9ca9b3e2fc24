// Protocol 4 through the shipped libwgpcomm.so talking to the simulator: exports called by name,
// the event read after every call, and the shut-down event.

#include "platform/PlatformLinkFixture.h"
#include "sys/SharedLibrary.h"

#include <cstdlib>

namespace tavn {
namespace {

using test::PlatformLinkFixture;
using Requests = std::vector<std::string>;

// Sent through the control channel as "event -2147483648" to raise the shut-down event that the
// link reads after a call.
constexpr int kShutDownEvent = INT32_MIN;

class LibraryProtocolTest : public PlatformLinkFixture {
protected:
    // The library is in the run folder, which is not on this process's search path: loading it
    // by its path first makes the link's load by name find it, as the program finds it there.
    LibraryProtocolTest() : socketPath(folder.File("wgpcomm.sock")), library(WYNDALE_RUN_DIR "/libwgpcomm.so") {
        ::setenv("WGPCOMM_SOCKET", socketPath.c_str(), 1);
        ::setenv("WGPCOMM_TIMEOUT_MS", "300", 1);
    }
    // Both variables are removed so that a later fixture, such as LibraryMissingTest, does not
    // inherit this test's socket path or wait.
    ~LibraryProtocolTest() override {
        ::unsetenv("WGPCOMM_SOCKET");
        ::unsetenv("WGPCOMM_TIMEOUT_MS");
    }

    // The extra arguments go after the defaults, so a repeated option overrides its default;
    // "--credit 50" in a later test gives a credit of 50, not 500.
    test::HostSimulator& LibraryHost(std::vector<std::string> more = {}) {
        std::vector<std::string> arguments{"--protocol", "library", "--library-socket", socketPath,
                                           "--credit",   "500",     "--bank",           "30"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Host(arguments);
    }

    std::string socketPath;      // where the library meets the simulator
    sys::SharedLibrary library;  // libwgpcomm.so, loaded by its path
};

TEST_F(LibraryProtocolTest, MoneyGoesThroughTheLibrarysExports) {
    ASSERT_TRUE(library.Loaded());
    LibraryHost({"--variable-path", "wgp-variables"});
    CPlatformCommunicationProtocols& platform = Link();
    ASSERT_TRUE(platform.Attach(PlatformLibrary)) << ErrorText();
    EXPECT_EQ(platform.GetVariablePath(), "wgp-variables");
    EXPECT_EQ(services->VariableFolder(), folder.Path() + "/wgp-variables");
    EXPECT_EQ(platform.GetCredit(true), 500);
    EXPECT_EQ(platform.GetBank(true), 30);
    // AddBank returns the bank as it was before the payment (30), while the host's bank becomes 30
    // + 150 = 180.
    EXPECT_EQ(platform.AddBank(150, 0, 0, 0, 0), 30);
    EXPECT_TRUE(platform.UseCredit(100));
    // No request for this call appears in the list below, and the host ends with credit 400, so
    // under this protocol AddCredit does not reach the host; 500 is simply the value the test
    // expects back.
    EXPECT_EQ(platform.AddCredit(50), 500);
    EXPECT_EQ(platform.GetBank(true), 180);
    platform.Exit();
    // Every export call is followed by a WGPGetEvent. The "\n" is written escaped, as the
    // simulator records it.
    EXPECT_EQ(host->Requests(),
              (Requests{"WGPGetVariablePath\\n", "WGPGetEvent\\n", "WGPGetCredit\\n", "WGPGetEvent\\n", "WGPGetBank\\n",
                        "WGPGetEvent\\n", "WGPAddBank 150\\n", "WGPGetEvent\\n", "WGPUseCredit 100\\n",
                        "WGPGetEvent\\n", "WGPGetBank\\n", "WGPGetEvent\\n"}));
    // The credit is 500 less the stake of 100, which is 400; the bank is 30 plus 150, which is
    // 180.
    EXPECT_EQ(host->Command("status"), "ok credit=400 bank=180");
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(LibraryProtocolTest, AttachFailsAndAsksToQuitWithoutAPathOrOnShutDown) {
    const struct {
        const char* name;
        std::vector<std::string> host;  // empty: no simulator
        const char* command;            // "" for none
    } cases[] = {
        {"empty variable path", {"--variable-path", ""}, ""},
        {"shut-down event", {}, "shutdown"},
        {"host not running", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's simulator is ended first; a null command leaves none running at all.
        host.reset();
        if (c.command != nullptr) LibraryHost(c.host);
        if (c.command != nullptr && *c.command != '\0') {
            ASSERT_EQ(host->Command(c.command), "ok");
        }
        CPlatformCommunicationProtocols& platform = Link();
        // All three cases must fail the same way: the same report, a quit request, and a link that
        // stays unattached.
        EXPECT_FALSE(platform.Attach(PlatformLibrary));
        EXPECT_TRUE(Reported("Failed to connect to shell")) << ErrorText();
        EXPECT_TRUE(QuitRequested());
        EXPECT_EQ(platform.GetProtocol(), CPlatformCommunicationProtocols::kNotAttached);
    }
}

TEST_F(LibraryProtocolTest, AVariablePathThatCouldLeadOutsideTheWorkingDirectoryIsRefused) {
    const struct {
        const char* path;     // the host's variable path
        const char* control;  // typed on the control channel before the attach; "" for none
        const char* quoted;   // the path as the report quotes it
    } cases[] = {
        {"../escaped-var", "", "../escaped-var"},
        {"terminal\\..\\..\\up", "", "terminal\\..\\..\\up"},
        {"/tmp/elsewhere", "", "/tmp/elsewhere"},
        {"unused", "garbage", "\\x01\\xFE#garbage#\\x7F\\x0D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LibraryHost({"--variable-path", c.path});
        // Only the last case types a command, so there the path the link receives is what the host
        // sends after "garbage", not "unused".
        if (*c.control != '\0') {
            ASSERT_EQ(host->Command(c.control), "ok");
        }
        CPlatformCommunicationProtocols& platform = Link();
        ASSERT_TRUE(platform.Attach(PlatformLibrary)) << ErrorText();
        // A refused path falls back to "variable", the same folder that protocol zero uses. The
        // attach still succeeds and no quit is asked.
        EXPECT_EQ(platform.GetVariablePath(), "variable");
        EXPECT_EQ(services->VariableFolder(), folder.Path() + "/variable");
        EXPECT_NE(ErrorText().find(std::string("Refused the platform's variable path \"") + c.quoted + "\""),
                  std::string::npos)
            << ErrorText();
        EXPECT_FALSE(QuitRequested());
    }
    // The refused "../escaped-var" must not have been created next to the test folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/../escaped-var"));
}

TEST_F(LibraryProtocolTest, TheShutDownEventAfterACallAsksToQuitAndKeepsTheAccounts) {
    LibraryHost();
    CPlatformCommunicationProtocols& platform = Link();
    ASSERT_TRUE(platform.Attach(PlatformLibrary));
    EXPECT_EQ(platform.GetCredit(true), 500);
    ASSERT_EQ(host->Command("credit 900"), "ok");
    ASSERT_EQ(host->Command("event " + std::to_string(kShutDownEvent)), "ok");
    // The host now holds 900, but after the shut-down event GetCredit still returns the 500 it
    // read earlier.
    EXPECT_EQ(platform.GetCredit(true), 500);
    EXPECT_TRUE(QuitRequested());
    EXPECT_FALSE(platform.UseCredit(100));
    // The host's credit went from 900 to 800, so the payment reached the host even though
    // UseCredit returned false after the shut-down.
    EXPECT_EQ(host->Command("status"), "ok credit=800 bank=30");
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(LibraryProtocolTest, OtherEventsAreIgnoredAndARefusedPaymentIsReported) {
    LibraryHost({"--credit", "50"});
    CPlatformCommunicationProtocols& platform = Link();
    ASSERT_TRUE(platform.Attach(PlatformLibrary));
    // Event 7 is not the shut-down event: no quit is requested and the credit read goes on as
    // normal.
    ASSERT_EQ(host->Command("event 7"), "ok");
    EXPECT_EQ(platform.GetCredit(true), 50);
    // The canned reply "1" answers the AddBank that follows, and the link reports that AddBank as
    // a failed payment.
    ASSERT_EQ(host->Command("reply 1\\n"), "ok");
    platform.AddBank(100, 0, 0, 0, 0);
    EXPECT_TRUE(Reported("Failed to add to bank"));
    platform.GetBank(true);
    EXPECT_FALSE(platform.UseCredit(200));
    EXPECT_FALSE(QuitRequested());
}

// Without the library in reach the attach fails as when the platform is missing.
class LibraryMissingTest : public PlatformLinkFixture {};

// This fixture neither preloads libwgpcomm.so nor sets WGPCOMM_SOCKET, so loading the library by
// name finds nothing.
TEST_F(LibraryMissingTest, AttachFailsWhenTheLibraryIsNotOnTheSearchPath) {
    CPlatformCommunicationProtocols& platform = Link();
    EXPECT_FALSE(platform.Attach(PlatformLibrary));
    EXPECT_TRUE(QuitRequested());
    EXPECT_TRUE(Reported("Failed to connect to shell"));
}

}  // namespace
}  // namespace tavn
