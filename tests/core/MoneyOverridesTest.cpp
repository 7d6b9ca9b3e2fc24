/*
 * Checks how a User.ini money value is split into per-section fields, and how price, maximum prize
 * and payout overrides reach the game settings. Each case builds a fresh EnvironmentRig from
 * User.ini text and the built-in entries BuiltInBytes makes, runs ApplyMoneyOverrides on the rig's
 * settings and gameSettings, and reads the two sections back. Without an accepted override,
 * sections 0 and 1 keep price 100 and 200, prize 2500 and payout 80.
 */
#include "core/MoneyOverrides.h"
#include "EnvironmentRig.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

using test::BuiltInBytes;
using test::EnvironmentRig;

// The cases show the rules: whitespace around the value is trimmed, the text splits at commas,
// fields past the section count are dropped ("1,2,3" with 2 gives "1","2"), the last field repeats
// to fill the sections ("50,60" with 3 gives "50","60","60"), empty fields stay, a field is cut to
// 255 characters, and zero sections give no fields.
TEST(MoneyOverridesTest, FieldsAreTrimmedSplitCutAndTheLastRepeats) {
    const struct {
        std::string value;
        int sections;
        std::vector<std::string> fields;
    } cases[] = {
        {"50", 2, {"50", "50"}},
        {" \t50,60\r\n", 3, {"50", "60", "60"}},
        {"1,2,3", 2, {"1", "2"}},
        {"", 2, {"", ""}},
        {"7,,9", 3, {"7", "", "9"}},
        {std::string(300, '9'), 1, {std::string(255, '9')}},
        {"5", 0, {}},
    };
    // Streaming the input names the failing case, since the loop has no other label.
    for (const auto& c : cases) EXPECT_EQ(OverrideFields(c.value, c.sections), c.fields) << c.value;
}

// The sections' money after one User.ini text and set of guards ("7", "8", "9").
struct OverrideCase {
    // Label for SCOPED_TRACE, so a failed expectation names its case.
    const char* what;
    std::string userIni;
    // Pairs handed to BuiltInBytes; per the cases, {8,1} blocks the price, {9,2} the prize and
    // {7,1} the payout.
    std::vector<std::pair<int, int>> guards;
    // Expected price and prize of sections 0 and 1.
    int32_t price0, price1;
    int32_t prize0, prize1;
    float payout0, payout1;
};

// One value covers both sections, and each field is checked on its own: "[-5,30]" keeps section 0
// at 100 and sets section 1 to 30. A word, an empty value, a negative price or a payout over 100
// is skipped, while 0 and 100 are accepted and a fractional payout such as 70.5 is kept.
TEST(MoneyOverridesTest, AppliesAllowedOverridesPerSection) {
    const OverrideCase cases[] = {
        {"no keys", "", {}, 100, 200, 2500, 2500, 80, 80},
        {"one price for both sections", "[PRICEOFPLAY]=[50]\n", {}, 50, 50, 2500, 2500, 80, 80},
        {"price guarded by built-in 8", "[PRICEOFPLAY]=[50]\n", {{8, 1}}, 100, 200, 2500, 2500, 80, 80},
        {"a price per section", "[PRICEOFPLAY]=[20, 40]\n", {}, 20, 40, 2500, 2500, 80, 80},
        {"negative price skipped", "[PRICEOFPLAY]=[-5,30]\n", {}, 100, 30, 2500, 2500, 80, 80},
        {"free play allowed", "[PRICEOFPLAY]=[0]\n", {}, 0, 0, 2500, 2500, 80, 80},
        {"a word is no price", "[PRICEOFPLAY]=[abc]\n", {}, 100, 200, 2500, 2500, 80, 80},
        {"empty value is no price", "[PRICEOFPLAY]=[]\n", {}, 100, 200, 2500, 2500, 80, 80},
        {"prize", "[MAXIMUMPRIZE]=[5000,1000]\n", {}, 100, 200, 5000, 1000, 80, 80},
        {"prize guarded by built-in 9", "[MAXIMUMPRIZE]=[5000]\n", {{9, 2}}, 100, 200, 2500, 2500, 80, 80},
        {"payout bounds", "[PAYOUTPERCENTAGE]=[0,100]\n", {}, 100, 200, 2500, 2500, 0, 100},
        {"payout over 100 skipped", "[PAYOUTPERCENTAGE]=[101,70.5]\n", {}, 100, 200, 2500, 2500, 80, 70.5f},
        {"payout guarded by built-in 7", "[PAYOUTPERCENTAGE]=[50]\n", {{7, 1}}, 100, 200, 2500, 2500, 80, 80},
        {"all three", "[PAYOUTPERCENTAGE]=[60]\n[PRICEOFPLAY]=[25]\n[MAXIMUMPRIZE]=[900]\n", {}, 25, 25, 900, 900, 60, 60},
    };
    for (const OverrideCase& c : cases) {
        // A new rig per case, so no override carries over into the next one.
        EnvironmentRig rig(c.userIni, BuiltInBytes(c.guards));
        ApplyMoneyOverrides(rig.settings, rig.gameSettings);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rig.gameSettings.PriceOfPlay(0), c.price0);
        EXPECT_EQ(rig.gameSettings.PriceOfPlay(1), c.price1);
        EXPECT_EQ(rig.gameSettings.MaximumPrize(0), c.prize0);
        EXPECT_EQ(rig.gameSettings.MaximumPrize(1), c.prize1);
        EXPECT_FLOAT_EQ(rig.gameSettings.PayoutPercentage(0), c.payout0);
        EXPECT_FLOAT_EQ(rig.gameSettings.PayoutPercentage(1), c.payout1);
        EXPECT_EQ(rig.gameSettings.PriceOfPlay(2), 0);  // sections not in use stay untouched
    }
}

// With entry 8 absent, the price override is refused (100 stays), while entry 7, present at its
// default, lets the payout of 10 through; a missing entry blocks like a set one.
TEST(MoneyOverridesTest, GuardMustBePresent) {
    std::vector<std::string> entries = BuiltInBytes({});
    entries.resize(7);  // entries "8" to "11" missing
    EnvironmentRig rig("[PRICEOFPLAY]=[10]\n[PAYOUTPERCENTAGE]=[10]\n", entries);
    ApplyMoneyOverrides(rig.settings, rig.gameSettings);
    EXPECT_EQ(rig.gameSettings.PriceOfPlay(0), 100);
    EXPECT_FLOAT_EQ(rig.gameSettings.PayoutPercentage(0), 10);
}

}  // namespace
}  // namespace tavn
