// The link against a host that is missing, hangs up, stays silent, answers late, in pieces, too
// much or nonsense: no crash, no wait past its bound, the accounts keep their values, and a reply
// left over is never taken for the next answer.

#include "platform/PlatformLinkFixture.h"
#include "sys/DispatchClient.h"

#include <cstdlib>

namespace tavn {
namespace {

using test::PlatformLinkFixture;

struct TcpProtocol {
    const char* name;  // the simulator's name for it
    int code;
    const char* getCreditRequest;  // as the messages quote it
};
// The three TCP protocols, each with the simulator's name for it and the code that attaches it.
constexpr TcpProtocol kTcpProtocols[] = {
    {"itbox", PlatformItbox, "ASKC|0|0|0|0|\r\n"},
    {"open", PlatformOpen, "CGET\r\n"},
    {"words", PlatformWords, "GET_CREDIT\r\n"},
};

class LinkFaultTest : public PlatformLinkFixture {
protected:
    // Attached to the simulator speaking the protocol (credit 500, bank 30), both accounts read.
    CPlatformCommunicationProtocols& Ready(const TcpProtocol& protocol, int waitMs = kShortWaitMs) {
        // The short wait is the default, so tests whose host goes silent on purpose end within
        // about 200 ms per exchange.
        CPlatformCommunicationProtocols& platform =
            Attached(protocol.code, {"--protocol", protocol.name, "--credit", "500", "--bank", "30"}, waitMs);
        EXPECT_EQ(platform.GetCredit(true), 500);
        EXPECT_EQ(platform.GetBank(true), 30);
        return platform;
    }
};

TEST_F(LinkFaultTest, NoHostListeningFailsTheAttachAndKeepsTheEarlierProtocol) {
    for (const TcpProtocol& protocol : kTcpProtocols) {
        SCOPED_TRACE(protocol.name);
        CPlatformCommunicationProtocols& platform = Link();
        EXPECT_FALSE(platform.Attach(protocol.code));
        // A failed attach leaves the protocol kNotAttached and the socket at -1. Once PlatformNone
        // is attached, a second failure keeps PlatformNone.
        EXPECT_TRUE(Reported("Failed to connect socket"));
        EXPECT_EQ(platform.GetProtocol(), CPlatformCommunicationProtocols::kNotAttached);
        EXPECT_EQ(platform.GetSocket(), -1);
        ASSERT_TRUE(platform.Attach(PlatformNone));
        EXPECT_FALSE(platform.Attach(protocol.code));
        EXPECT_EQ(platform.GetProtocol(), PlatformNone);
        EXPECT_FALSE(QuitRequested());
    }
}

TEST_F(LinkFaultTest, ASilentHostEndsTheWaitWithTheTimeOutMessage) {
    // The messages are in the same order as kTcpProtocols; the words protocol reports its timeout
    // as a length error.
    const char* const messages[] = {
        "Failed to recieve a response from command \"ASKC|0|0|0|0|\r\n\"",
        "Failed to recieve a response from command \"CGET\r\n\"",
        "Invalid GET_CREDIT length size",
    };
    for (size_t i = 0; i < std::size(kTcpProtocols); ++i) {
        SCOPED_TRACE(kTcpProtocols[i].name);
        CPlatformCommunicationProtocols& platform = Ready(kTcpProtocols[i]);
        ASSERT_EQ(host->Command("credit 900"), "ok");
        ASSERT_EQ(host->Command("drop"), "ok");
        // The host holds 900, but the lost reply leaves the cached 500 in place.
        EXPECT_EQ(platform.GetCredit(true), 500);
        EXPECT_TRUE(Reported(messages[i])) << ErrorText();
        // The failed exchange still starts a cache period.
        const size_t asked = host->Requests().size();
        EXPECT_EQ(platform.GetCredit(false), 500);
        EXPECT_EQ(host->Requests().size(), asked);
    }
}

TEST_F(LinkFaultTest, ALateReplyIsNeverTakenForTheNextAnswer) {
    for (const TcpProtocol& protocol : kTcpProtocols) {
        SCOPED_TRACE(protocol.name);
        CPlatformCommunicationProtocols& platform = Ready(protocol);
        // A delay of 400 ms outlasts the 200 ms wait, so this GetCredit gives up and its reply
        // arrives late. The GetBank after it must return the host's new 77, not that leftover
        // credit reply.
        ASSERT_EQ(host->Command("delay 400"), "ok");
        platform.GetCredit(true);
        ASSERT_EQ(host->Command("settle"), "ok");
        ASSERT_EQ(host->Command("bank 77"), "ok");
        ClearReports();
        EXPECT_EQ(platform.GetBank(true), 77);
        EXPECT_EQ(ErrorText(), "");
    }
}

TEST_F(LinkFaultTest, AReplyInPiecesIsTakenAsTheFirstPieceAndTheRestIsDiscarded) {
    // Uses the long wait. Only the first piece of the split reply is parsed; it fails, so the
    // credit stays 500.
    CPlatformCommunicationProtocols& platform = Ready(kTcpProtocols[0], kWaitMs);
    ASSERT_EQ(host->Command("credit 900"), "ok");
    ASSERT_EQ(host->Command("split 8 100"), "ok");
    EXPECT_EQ(platform.GetCredit(true), 500);
    EXPECT_TRUE(Reported("Failed parameter extraction"));
    ASSERT_EQ(host->Command("settle"), "ok");
    // The remaining piece must not be taken for the bank answer: GetBank gives the cached 30, and
    // the next credit read gets the host's 900.
    EXPECT_EQ(platform.GetBank(true), 30);
    EXPECT_EQ(platform.GetCredit(true), 900);
}

TEST_F(LinkFaultTest, AReplyPastTheBufferIsReadToItsEndAndTheRestIsDiscarded) {
    CPlatformCommunicationProtocols& platform = Ready(kTcpProtocols[1], kWaitMs);
    // A CTEL reply with 300 zeros appended, longer than the 128 bytes GetReply keeps.
    ASSERT_EQ(host->Command("reply CTEL,250" + std::string(300, '0') + "\\r\\n"), "ok");
    platform.GetCredit(true);
    // The reply is cut to 128 bytes, and the rest of it is read and discarded, so the following
    // GetBank gets a clean answer of 30 with no report.
    EXPECT_EQ(platform.GetReply().size(), 128u);
    EXPECT_EQ(platform.GetBank(true), 30);
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(LinkFaultTest, GarbageLeavesTheAccountsAsTheyWere) {
    const char* const messages[] = {"", "Invaild command response", "Invaild GET_CREDIT response"};
    for (size_t i = 0; i < std::size(kTcpProtocols); ++i) {
        SCOPED_TRACE(kTcpProtocols[i].name);
        CPlatformCommunicationProtocols& platform = Ready(kTcpProtocols[i], kWaitMs);
        ASSERT_EQ(host->Command("garbage"), "ok");
        EXPECT_EQ(platform.GetCredit(true), 500);
        // The itbox protocol ignores the garbage without a report; open and words each report it.
        EXPECT_EQ(ErrorText().empty(), *messages[i] == '\0');
        if (*messages[i] != '\0') {
            EXPECT_TRUE(Reported(messages[i])) << ErrorText();
        }
        EXPECT_FALSE(QuitRequested());
    }
}

// The host hangs up while the game waits: the receive gets nothing, and every later request
// fails cleanly (sending to a closed connection must not end the program).
TEST_F(LinkFaultTest, AHostThatHangsUpMidExchangeLeavesTheLinkFailingCleanly) {
    // After a hang-up, itbox and open report the same size message; words reports a length
    // message.
    const char* const sizeMessages[] = {"Invalid credit command size", "Invalid credit command size",
                                        "Invalid GET_CREDIT length size"};
    for (size_t i = 0; i < std::size(kTcpProtocols); ++i) {
        SCOPED_TRACE(kTcpProtocols[i].name);
        CPlatformCommunicationProtocols& platform = Ready(kTcpProtocols[i]);
        ASSERT_EQ(host->Command("close"), "ok");
        EXPECT_EQ(platform.GetCredit(true), 500);
        EXPECT_TRUE(Reported(sizeMessages[i])) << ErrorText();
        // Each of the three rounds must refuse the stake and return the cached bank of 30.
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_FALSE(platform.UseCredit(100));
            EXPECT_EQ(platform.GetBank(true), 30);
        }
        platform.Exit();
        // Exit closes the connection and sets the socket to -1.
        EXPECT_EQ(platform.GetSocket(), -1);
        EXPECT_FALSE(QuitRequested());
    }
}

TEST_F(LinkFaultTest, ASilentOrVanishedShellLeavesTheAccountsAsTheyWere) {
    const std::string registry = folder.File("registry");
    ::setenv(sys::DispatchClient::kRegistryVariable, registry.c_str(), 1);
    CPlatformCommunicationProtocols& platform =
        Attached(PlatformShell, {"--protocol", "shell", "--registry", registry, "--credit", "500", "--bank", "30"},
                 kShortWaitMs);
    EXPECT_EQ(platform.GetCredit(true), 500);
    EXPECT_EQ(platform.GetBank(true), 30);
    ASSERT_EQ(host->Command("credit 900"), "ok");
    ASSERT_EQ(host->Command("drop"), "ok");
    EXPECT_EQ(platform.GetCredit(true), 500);
    // The lost reply keeps 500, but the very next forced read already gets the host's 900, so the
    // shell link recovers on the following call.
    EXPECT_EQ(platform.GetCredit(true), 900);
    host->Stop();
    // With the host stopped, the bank read keeps the cached 30, and the stake is refused with a
    // report.
    EXPECT_EQ(platform.GetBank(true), 30);
    EXPECT_FALSE(platform.UseCredit(100));
    EXPECT_TRUE(Reported("Failed UseCreditEx from credit"));
    ::unsetenv(sys::DispatchClient::kRegistryVariable);
}

}  // namespace
}  // namespace tavn
