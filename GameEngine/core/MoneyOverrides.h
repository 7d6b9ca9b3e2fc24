// The operator's money overrides applied at environment creation: the User.ini keys
// "PAYOUTPERCENTAGE", "PRICEOFPLAY" and "MAXIMUMPRIZE", each honoured only when the built-in entry
// that guards it ("7", "8", "9") is present with first byte 0. A value holds comma-separated
// fields, one per game section; when it has fewer fields than sections the last one repeats.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

class GameSettingsFile;
class SettingsStore;

// The fields of an override value for the number of sections: trimmed at both ends, split at ",",
// each cut to 255 characters, the last repeated to fill the sections. Empty for no sections.
std::vector<std::string> OverrideFields(std::string_view value, int sections);

// A field as a decimal number, or nothing when it does not start with one.
std::optional<double> FieldAsNumber(const std::string& field);
// A field as a decimal integer, or nothing when it does not start with one.
std::optional<long> FieldAsInteger(const std::string& field);

// Applies every allowed override to the game settings; out-of-range fields are skipped.
void ApplyMoneyOverrides(SettingsStore& settings, GameSettingsFile& gameSettings);

}  // namespace tavn
