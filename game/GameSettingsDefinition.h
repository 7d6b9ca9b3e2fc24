// Wyndale's money rules: one game section with the variables "Main" (whose balance chooses the
// game level) and "Cashpot".
#pragma once

#include "persist/GameSettingsFile.h"

#include <functional>

namespace wyndale {

constexpr const char* kProductName = "Wyndale";
constexpr const char* kMainVariable = "Main";
constexpr const char* kCashpotVariable = "Cashpot";

// The definition; restartCashpot runs when no saved balances could be loaded.
tavn::GameSettingsDefinition MakeGameSettingsDefinition(std::function<void()> restartCashpot);

}  // namespace wyndale
