// Choosing and opening the link: the built-in protocol code wins over the caller's, codes that
// are no protocol fail, and a new attach says goodbye to the platform of the earlier one.

#include "platform/PlatformLinkFixture.h"

namespace tavn {
namespace {

using test::PlatformLinkFixture;
using Requests = std::vector<std::string>;

// Each test here uses the fixture's simulated host and its platform links.
class AttachTest : public PlatformLinkFixture {};

// Built-in 3 gives PlatformOpen whatever is passed. Built-in 0, none or 7 leaves the passed code
// in charge, while built-in 6 wins yet is no protocol, so the attach fails.
TEST_F(AttachTest, ABuiltInProtocolFromOneToSixWinsOverTheCodePassed) {
    const struct {
        std::optional<int> builtIn;
        int passed;
        bool attached;
        int protocol;
    } cases[] = {
        {3, PlatformItbox, true, PlatformOpen},
        {3, PlatformNone, true, PlatformOpen},
        {0, PlatformOpen, true, PlatformOpen},
        {std::nullopt, PlatformOpen, true, PlatformOpen},
        {7, PlatformOpen, true, PlatformOpen},
        {6, PlatformOpen, false, CPlatformCommunicationProtocols::kNotAttached},
        {0, 6, false, CPlatformCommunicationProtocols::kNotAttached},
        {0, -1, false, CPlatformCommunicationProtocols::kNotAttached},
    };
    // One host, speaking the open protocol, serves every case.
    Host({"--protocol", "open"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.builtIn.value_or(-1)) + "/" + std::to_string(c.passed));
        CPlatformCommunicationProtocols& platform = Link(c.builtIn);
        EXPECT_EQ(platform.Attach(c.passed), c.attached);
        EXPECT_EQ(platform.GetProtocol(), c.protocol);
        // Even a failed attach reports no error text.
        EXPECT_EQ(ErrorText(), "");
    }
}

TEST_F(AttachTest, AttachingAgainSaysGoodbyeToTheEarlierPlatform) {
    CPlatformCommunicationProtocols& platform = Attached(PlatformOpen, {"--protocol", "open"});
    // Switching to PlatformNone closes the socket of the open link.
    ASSERT_TRUE(platform.Attach(PlatformNone));
    EXPECT_EQ(platform.GetSocket(), -1);
    EXPECT_EQ(platform.GetVariablePath(), "variable");
    platform.Exit();
    // Stopping the host only after Exit ensures the ledger holds every request; the only one was
    // the goodbye, escaped as the ledger writes it.
    host->Stop();
    EXPECT_EQ(host->Requests(), (Requests{"TERM\\r\\n"}));
}

TEST_F(AttachTest, AFailedAttachLeavesTheEarlierLinkClosedAndReportsItsRequests) {
    CPlatformCommunicationProtocols& platform = Attached(PlatformOpen, {"--protocol", "open", "--credit", "500"});
    EXPECT_EQ(platform.GetCredit(true), 500);
    // The failed attach keeps the earlier protocol but leaves its socket closed, and the credit
    // read before is still reported.
    EXPECT_FALSE(platform.Attach(PlatformWords));
    EXPECT_EQ(platform.GetProtocol(), PlatformOpen);
    EXPECT_EQ(platform.GetSocket(), -1);
    EXPECT_EQ(platform.GetCredit(true), 500);
    EXPECT_TRUE(Reported("Socket failed to send CGET"));
    EXPECT_FALSE(platform.ExtendedInit());
}

}  // namespace
}  // namespace tavn
