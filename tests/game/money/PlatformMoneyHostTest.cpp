/*
 * Wires MoneyRules to PlatformMoneyHost over a real settings store, settings file and journal,
 * with the platform protocols attached to no platform. It checks that a ladder prize reaches the
 * platform's bank and that paying writes the settings, save data and journal files.
 */
#include "game/money/PlatformMoneyHost.h"

#include "base/SystemServices.h"
#include "game/GameSettingsDefinition.h"
#include "persist/SettingsStore.h"
#include "platform/CPlatformCommunicationProtocols.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wyndale {
namespace {

// The terminal's money host over the in-memory accounts of protocol 0.
TEST(PlatformMoneyHostTest, PrizeReachesTheBankAndTheFilesAreWritten) {
    const tavn::BuiltInBlockFormat format{std::string(70, 'S'), std::string(30, 'E'), "ScrambleKey"};
    tavn::test::TestFolder folder;
    tavn::SystemServices services;
    // Eleven entries of a single NUL byte each, encoded with the format above, seed the store the
    // platform reads.
    std::vector<std::string> entries(11, std::string(1, '\0'));
    tavn::SettingsStore store(services, tavn::BuiltInEntries::Encode(entries, format), format);
    tavn::CPlatformCommunicationProtocols platform(services, store);
    // The protocols need a successful attach before the bank can take payments.
    ASSERT_TRUE(platform.Attach(tavn::PlatformNone));
    tavn::GameSettingsFile settings(services, MakeGameSettingsDefinition({}));
    tavn::Journal journal(services, "check");
    tavn::RandomGenerator random(3);
    PlatformMoneyHost host(platform, settings, journal, services);
    MoneyRules money({settings, journal, services.Saved(), services.Variables(), random}, host, std::nullopt);

    settings.SetBalance(kCashpotVariable, 5000);  // over-paid: the cashpot is switched off and saved
    money.PrepareCashpot();
    // Score 0 cannot hit the switched-off cashpot, so the ladder pays step 2 at price 100: 200 + 2
    // × 200 = 600.
    EXPECT_EQ(money.PayWinnings(0, 2, 4), 600);
    EXPECT_EQ(platform.GetBank(true), 600);
    // All three files appear in the variable folder, which shows the host saved settings, wrote
    // save data and saved the journal.
    EXPECT_TRUE(std::filesystem::exists(services.VariableFile(tavn::GameSettingsFile::kFileName)));
    EXPECT_TRUE(std::filesystem::exists(services.VariableFile("Save.dat")));
    EXPECT_TRUE(std::filesystem::exists(services.VariableFile(tavn::Journal::kFileName)));
}

}  // namespace
}  // namespace wyndale
