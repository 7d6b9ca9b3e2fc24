/*
 * Builds Wyndale's money rules: one game section with a price of play of 100, a highest prize of
 * 2500 and a 30 percent payout, shared between Main at 80 and Cashpot at 20.
 */
#include "game/GameSettingsDefinition.h"

#include "text/TextUtilities.h"

namespace wyndale {
namespace {

constexpr int32_t kPriceOfPlay = 100;
constexpr int32_t kMaximumPrize = 2500;
constexpr float kPayoutPercentage = 30.0f;
constexpr float kMainShare = 80.0f;
constexpr float kCashpotShare = 20.0f;

}  // namespace

tavn::GameSettingsDefinition MakeGameSettingsDefinition(std::function<void()> restartCashpot) {
    // One routine serves as the reset action of both variables; it acts on the cashpot only.
    auto resetAction = [restartCashpot = std::move(restartCashpot)](const std::string& name) {
        if (restartCashpot && tavn::EqualsIgnoringCase(name, kCashpotVariable)) restartCashpot();
    };
    auto sameShare = [](const std::string&, float percentage, float) { return percentage; };
    auto sameLevel = [](const std::string&, int level) { return level; };

    // Main carries five level thresholds, from 2000 down to -2000; Cashpot has none. Through
    // sameShare and sameLevel, both variables pass their percentages and levels through unchanged.
    tavn::GameVariableDefinition main{kMainVariable, resetAction, kMainShare, sameShare,
                                      {2000, 1000, 0, -1000, -2000}, sameLevel};
    tavn::GameVariableDefinition cashpot{kCashpotVariable, resetAction, kCashpotShare, sameShare, {}, sameLevel};
    return {kProductName, {{kPriceOfPlay, kMaximumPrize, kPayoutPercentage, {main, cashpot}}}};
}

}  // namespace wyndale
