/*
 * Checks the link when there is no host (PlatformNone): attaching names the variable folder, codes
 * outside the protocols are refused, stakes are drawn from credit and bank in a fixed order, and
 * accounts leaving their range fall to zero. Each link is built on a SettingsStore that reads an
 * encoded built-in block, whose eleventh entry holds the protocol code, so the block and the
 * settings must outlive the link. The accounts are loaded with AddCredit and AddBank after the
 * attach.
 */
#include "platform/CPlatformCommunicationProtocols.h"

#include "base/SystemServices.h"
#include "persist/SettingsStore.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavn {
namespace {

const BuiltInBlockFormat kFormat{std::string(70, 'S'), std::string(30, 'E'), "ScrambleKey"};

class NoPlatformTest : public ::testing::Test {
protected:
    // A link whose built-in entry "11" holds the code (or no entry "11" at all).
    CPlatformCommunicationProtocols& Link(std::optional<int> builtInCode = 0) {
        // Ten single-NUL entries fill the places before entry "11", so the optional code lands
        // eleventh; with no code, entry "11" is absent.
        std::vector<std::string> values(10, std::string(1, '\0'));
        if (builtInCode) values.push_back(std::string(1, static_cast<char>(*builtInCode)));
        block = BuiltInEntries::Encode(values, kFormat);
        settings.emplace(services, block, kFormat);
        link.emplace(services, *settings);
        return *link;
    }

    // An attached link holding the accounts.
    CPlatformCommunicationProtocols& Accounts(int32_t credit, int32_t bank) {
        CPlatformCommunicationProtocols& platform = Link();
        EXPECT_TRUE(platform.Attach(PlatformNone));
        platform.AddCredit(credit);
        platform.AddBank(bank, 0, 0, 0, 0);
        return platform;
    }

    test::TestFolder folder;
    test::FakeClock clock;
    SystemServices services{clock};
    std::vector<uint8_t> block;
    std::optional<SettingsStore> settings;
    std::optional<CPlatformCommunicationProtocols> link;
};

TEST_F(NoPlatformTest, AttachingProtocolZeroNamesTheVariableFolder) {
    CPlatformCommunicationProtocols& platform = Link();
    EXPECT_EQ(platform.GetProtocol(), CPlatformCommunicationProtocols::kNotAttached);
    ASSERT_TRUE(platform.Attach(PlatformNone));
    EXPECT_EQ(platform.GetProtocol(), PlatformNone);
    EXPECT_EQ(platform.GetVariablePath(), "variable");
    EXPECT_EQ(services.VariableFolder(), folder.Path() + "/variable");
    EXPECT_FALSE(platform.ExtendedInit());
    EXPECT_EQ(platform.GetSocket(), -1);
}

TEST_F(NoPlatformTest, CodesOutsideTheProtocolsFailAndKeepTheEarlierProtocol) {
    CPlatformCommunicationProtocols& platform = Link();
    ASSERT_TRUE(platform.Attach(PlatformNone));
    // 6 and -3 lie outside the protocol codes: both attaches fail, and PlatformNone stays
    // attached.
    EXPECT_FALSE(platform.Attach(6));
    EXPECT_FALSE(platform.Attach(-3));
    EXPECT_EQ(platform.GetProtocol(), PlatformNone);
}

TEST_F(NoPlatformTest, UseCreditTakesCreditThenWholePoundsOfBankThenBoth) {
    const struct {
        int32_t credit, bank, stake;
        bool taken;
        int32_t creditAfter, bankAfter;
    } cases[] = {
        {200, 0, 100, true, 100, 0},   // credit alone
        {30, 500, 50, true, 80, 400},  // a whole pound of bank, change to the credit
        {30, 60, 50, true, 30, 10},    // the bank has no whole pound: the stake alone
        {30, 80, 100, true, 10, 0},    // credit and bank together
        {30, 60, 100, false, 30, 60},  // not enough: nothing changes
        {0, 250, 150, true, 50, 50},   // two whole pounds for a stake of 1.50
    };
    // Worked example, credit 0, bank 250, stake 150: two whole pounds (200) leave the bank, giving
    // bank 50, and the credit becomes 0 + 200 - 150 = 50.
    for (const auto& c : cases) {
        CPlatformCommunicationProtocols& platform = Accounts(c.credit, c.bank);
        EXPECT_EQ(platform.UseCredit(c.stake), c.taken) << c.credit << "/" << c.bank << "/" << c.stake;
        EXPECT_EQ(platform.GetCredit(true), c.creditAfter) << c.credit << "/" << c.bank << "/" << c.stake;
        EXPECT_EQ(platform.GetBank(true), c.bankAfter) << c.credit << "/" << c.bank << "/" << c.stake;
    }
}

TEST_F(NoPlatformTest, AccountsOutsideTheValidRangeFallToZero) {
    CPlatformCommunicationProtocols& platform = Accounts(9000, 100);
    // 9000 + 999 = 9999 is kept, but adding 1 more reaches 10000 and the credit falls to 0; for
    // the bank, 100 - 101 = -1 falls to 0.
    EXPECT_EQ(platform.AddCredit(999), 9999);
    EXPECT_EQ(platform.AddCredit(1), 0);
    EXPECT_EQ(platform.AddBank(-101, 0, 0, 0, 0), 0);
    EXPECT_EQ(platform.AddBank(9999, 0, 0, 0, 0), 9999);
}

}  // namespace
}  // namespace tavn
