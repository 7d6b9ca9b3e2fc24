// Protocol 2 against the simulator's dispatch service: finding the shell, the stake search, the
// three ways a stake is taken, and the odd pence of the bank given back at exit.

#include "platform/PlatformLinkFixture.h"
#include "sys/DispatchClient.h"

#include <cstdlib>

namespace tavn {
namespace {

using test::PlatformLinkFixture;
using Requests = std::vector<std::string>;

// The first request of every recorded exchange; the "\n" is escaped as the simulator records it.
constexpr const char* kHandshake = "DISPATCH ClientShell.ClientShellInterface3\\n";

class ShellProtocolTest : public PlatformLinkFixture {
protected:
    // The registry sits inside the base fixture's folder, which already exists when this
    // initializer runs.
    ShellProtocolTest() : registry(folder.File("registry")) {
        ::setenv(sys::DispatchClient::kRegistryVariable, registry.c_str(), 1);
    }
    ~ShellProtocolTest() override { ::unsetenv(sys::DispatchClient::kRegistryVariable); }

    // The shell holding the accounts and the stake table.
    test::HostSimulator& Shell(int32_t credit, int32_t bank, const std::string& stakes = "50,100,200") {
        return Host({"--protocol", "shell", "--registry", registry, "--credit", std::to_string(credit), "--bank",
                     std::to_string(bank), "--stakes", stakes});
    }

    // Attached to the shell, with both accounts read as the front-end reads them.
    CPlatformCommunicationProtocols& Ready(int32_t credit, int32_t bank) {
        Shell(credit, bank);
        CPlatformCommunicationProtocols& platform = Link();
        EXPECT_TRUE(platform.Attach(PlatformShell)) << ErrorText();
        EXPECT_EQ(platform.GetCredit(true), credit);
        EXPECT_EQ(platform.GetBank(true), bank);
        return platform;
    }

    // The calls made after the attach and the first reads.
    Requests CallsAfterReady() const {
        const Requests requests = host->Requests();
        // The first five requests are the handshake, two stake lookups, and the credit and bank
        // reads; min keeps the slice valid when fewer were made.
        return Requests(requests.begin() + std::min<size_t>(requests.size(), 5), requests.end());
    }

    std::string registry;  // the registration folder
};

TEST_F(ShellProtocolTest, AttachFindsTheStakeIndexOfThePriceOfPlay) {
    CPlatformCommunicationProtocols& platform = Ready(500, 0);
    EXPECT_EQ(platform.GetProtocol(), PlatformShell);
    EXPECT_EQ(platform.GetVariablePath(), "~system");
    // The default stakes are 50,100,200. The search stops at index 1, the stake of 100; CALL 15
    // and CALL 14 are the credit and bank reads that Ready makes.
    EXPECT_EQ(host->Requests(), (Requests{kHandshake, "CALL 20 0\\n", "CALL 20 1\\n", "CALL 15\\n", "CALL 14\\n"}));
}

TEST_F(ShellProtocolTest, TheStakeSearchedForIsTheGamesPriceOfPlay) {
    SystemServices gameServices(clock);
    GameSettingsFile game(gameServices, {"Wyndale", {{50, 1000, 80, {}}}});
    gameSettings = &game;
    // With a price of play of 50 and stakes 20,30,40,50, the search matches index 3, so the stake
    // call is "CALL 31 3".
    Shell(500, 0, "20,30,40,50");
    ASSERT_TRUE(Link().Attach(PlatformShell)) << ErrorText();
    link->GetCredit(true);
    ASSERT_TRUE(link->UseCredit(50));
    EXPECT_EQ(host->Requests().back(), "CALL 31 3\\n");
    // The link is destroyed while `game`, which gameSettings points at, still exists.
    link.reset();
}

TEST_F(ShellProtocolTest, NoStakeOfThePriceOfPlayFailsTheAttach) {
    Shell(500, 0, "25,75");
    EXPECT_FALSE(Link().Attach(PlatformShell));
    EXPECT_TRUE(Reported("Unable to find correct Stake Index"));
    EXPECT_EQ(link->GetProtocol(), CPlatformCommunicationProtocols::kNotAttached);
    Requests expected{kHandshake};
    // With stakes 25,75 and none equal to the price, the search asks for indices 0 through 8
    // before giving up with CALL 39.
    for (int index = 0; index < 9; ++index) expected.push_back("CALL 20 " + std::to_string(index) + "\\n");
    expected.push_back("CALL 39\\n");
    EXPECT_EQ(host->Requests(), expected);
}

TEST_F(ShellProtocolTest, StakesComeFromCreditThenFromAPoundOfBankThenFromBoth) {
    const struct {
        int32_t credit, bank;
        std::vector<std::string> replies;  // typed on the control channel before UseCredit
        bool taken;
        Requests calls;
        const char* message;
    } cases[] = {
        {200, 0, {}, true, {"CALL 31 1\\n"}, ""},
        {20, 150, {}, true, {"CALL 32 1\\n"}, ""},
        {60, 80, {}, true, {"CALL 43 0\\n", "CALL 31 1\\n"}, ""},
        {20, 50, {}, false, {}, ""},
        {200, 0, {"RESULT 0\\n"}, false, {"CALL 31 1\\n"}, "Failed UseCreditEx from credit"},
        {20, 150, {"ERROR busy\\n"}, false, {"CALL 32 1\\n"}, "Failed UseCreditFromBankEx from bank"},
        {60,
         80,
         {"RESULT 1\\n", "RESULT 0\\n"},
         false,
         {"CALL 43 0\\n", "CALL 31 1\\n"},
         "Failed UseCreditEx from credit & bank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.credit) + "/" + std::to_string(c.bank));
        CPlatformCommunicationProtocols& platform = Ready(c.credit, c.bank);
        // The queued replies answer the link's following calls in order, so the two-call case can
        // fail on its second call.
        for (const std::string& reply : c.replies) ASSERT_EQ(host->Command("reply " + reply), "ok");
        EXPECT_EQ(platform.UseCredit(100), c.taken);
        EXPECT_EQ(CallsAfterReady(), c.calls);
        if (*c.message == '\0') {
            EXPECT_EQ(ErrorText(), "");
        } else {
            EXPECT_TRUE(Reported(c.message)) << ErrorText();
        }
    }
}

TEST_F(ShellProtocolTest, AccountsAreReadAndPaidByDispatchCalls) {
    CPlatformCommunicationProtocols& platform = Ready(500, 30);
    // The four extra AddBank arguments do not appear in "CALL 1 150". AddBank returns the bank
    // from before the payment.
    EXPECT_EQ(platform.AddBank(150, 1, 2, 3, 4), 30);
    EXPECT_EQ(platform.GetBank(true), 180);
    EXPECT_EQ(CallsAfterReady(), (Requests{"CALL 1 150\\n", "CALL 14\\n"}));
    ASSERT_EQ(host->Command("garbage"), "ok");
    EXPECT_EQ(platform.GetCredit(true), 500);
    // After the garbage reply, both forced reads return the cached 500.
    EXPECT_EQ(platform.GetCredit(true), 500);
}

TEST_F(ShellProtocolTest, ExitGivesTheOddPenceOfTheBankBackToTheCredit) {
    const struct {
        int32_t bank;
        const char* reply;
        Requests calls;
        const char* status;  // the shell's accounts afterwards
        const char* message;
    } cases[] = {
        {250, "", {"CALL 43 50\\n"}, "ok credit=50 bank=200", ""},
        {300, "", {}, "ok credit=0 bank=300", ""},
        {250, "RESULT 0\\n", {"CALL 43 50\\n"}, "ok credit=50 bank=200", "Failed to transfer bank to credit on exit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        CPlatformCommunicationProtocols& platform = Ready(0, c.bank);
        if (*c.reply != '\0') {
            ASSERT_EQ(host->Command(std::string("reply ") + c.reply), "ok");
        }
        platform.Exit();
        EXPECT_EQ(CallsAfterReady(), c.calls);
        EXPECT_EQ(host->Command("status"), c.status);
        EXPECT_EQ(ErrorText().empty(), *c.message == '\0');
        if (*c.message != '\0') {
            EXPECT_TRUE(Reported(c.message)) << ErrorText();
        }
    }
}

TEST_F(ShellProtocolTest, ALostReplyToTheTransferAtExitSaysTheRequestWasSent) {
    Shell(0, 250);
    // The short wait makes the dropped reply to the exit transfer end quickly.
    CPlatformCommunicationProtocols& platform = Link(0, kShortWaitMs);
    ASSERT_TRUE(platform.Attach(PlatformShell)) << ErrorText();
    ASSERT_EQ(platform.GetBank(true), 250);
    ASSERT_EQ(host->Command("drop"), "ok");
    platform.Exit();
    EXPECT_EQ(host->Requests().back(), "CALL 43 50\\n");
    EXPECT_EQ(host->Command("status"), "ok credit=50 bank=200") << "the shell moved the money";
    EXPECT_TRUE(Reported("The transfer of 50 pence from bank to credit on exit was sent, but its reply was lost; the "
                         "shell may have made it"))
        << ErrorText();
    EXPECT_FALSE(Reported("Failed to transfer bank to credit on exit"));
}

TEST_F(ShellProtocolTest, EachWayOfNotFindingTheShellHasItsMessage) {
    // Three stages in turn: an empty registry, a registration that names a socket that does not
    // exist, and a live shell whose handshake reply is garbage.
    std::filesystem::create_directories(registry);
    CPlatformCommunicationProtocols& platform = Link();
    EXPECT_FALSE(platform.Attach(PlatformShell));
    EXPECT_TRUE(Reported("Failed to create interface"));

    test::WriteText(registry + "/ClientShell.ClientShellInterface3", registry + "/gone.sock\n");
    EXPECT_FALSE(platform.Attach(PlatformShell));
    EXPECT_TRUE(Reported("Failed to gain active object"));

    Shell(500, 0);
    ASSERT_EQ(host->Command("garbage"), "ok");
    EXPECT_FALSE(platform.Attach(PlatformShell));
    EXPECT_TRUE(Reported("Failed to create dispatch server"));
    EXPECT_EQ(platform.GetProtocol(), CPlatformCommunicationProtocols::kNotAttached);
    // None of the three failures asks the program to quit.
    EXPECT_FALSE(QuitRequested());
}

TEST_F(ShellProtocolTest, ARegistrationOthersMayWriteIsNotTrusted) {
    namespace fs = std::filesystem;
    Shell(500, 0);
    CPlatformCommunicationProtocols& platform = Link();
    const std::string file = registry + "/ClientShell.ClientShellInterface3";
    const struct {
        std::string path;
        fs::perms opened;
    } cases[] = {{registry, fs::perms::others_write}, {file, fs::perms::group_write}};
    for (const auto& c : cases) {
        // Write access for others on the folder, or for the group on the file, makes the attach
        // fail as if no registration existed; the permission is then taken away again.
        fs::permissions(c.path, c.opened, fs::perm_options::add);
        EXPECT_FALSE(platform.Attach(PlatformShell)) << c.path;
        EXPECT_TRUE(Reported("Failed to create interface")) << c.path;
        fs::permissions(c.path, c.opened, fs::perm_options::remove);
    }
    // Once the permissions are restored, the same link attaches to the same shell.
    EXPECT_TRUE(platform.Attach(PlatformShell)) << ErrorText();
}

}  // namespace
}  // namespace tavn
