/*
 * Applies the operator's money overrides to the game settings. Each guarded key is looked up only
 * when its guard allows it; its value is split into one field per section in use, and each field
 * is parsed and range-checked before its setter is called. A field that fails to parse or is out
 * of range leaves that section as it was, while the other sections still take their own fields.
 */
#include "core/MoneyOverrides.h"

#include "persist/GameSettingsFile.h"
#include "persist/SettingsStore.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tavn {
namespace {

constexpr std::string_view kValueBlanks = "\r\t\n ";
constexpr size_t kMaxFieldChars = 255;
constexpr double kMaxPayoutPercentage = 100;

// The override value of the key when the guarding built-in entry allows it.
std::optional<std::string> AllowedOverride(SettingsStore& settings, std::string_view guard, std::string_view key) {
    // Any first byte other than 0 withholds the override, so the key is not even looked up.
    if (settings.BuiltInFirstByte(guard) != 0) return std::nullopt;
    return settings.Lookup(key, SettingsStore::Kind::Text);
}

int SectionsInUse(const GameSettingsFile& gameSettings) {
    const int count = gameSettings.SectionCount();
    // A file that reports no sections is treated as having the full GameSettingsFile::kSections,
    // so overrides still reach every section.
    return count == 0 ? GameSettingsFile::kSections : count;
}

void ApplyPayoutPercentages(const std::vector<std::string>& fields, GameSettingsFile& gameSettings) {
    for (size_t section = 0; section < fields.size(); ++section) {
        const auto percent = FieldAsNumber(fields[section]);
        // A NaN fails both comparisons and an infinity exceeds the limit, so neither is applied.
        if (percent && *percent >= 0 && *percent <= kMaxPayoutPercentage) {
            gameSettings.SetPayoutPercentage(static_cast<int>(section), static_cast<float>(*percent));
        }
    }
}

// Prices and prizes: pence of 0 or more that fit the 32-bit account.
template <typename Setter>
void ApplyPence(const std::vector<std::string>& fields, Setter set) {
    for (size_t section = 0; section < fields.size(); ++section) {
        const auto pence = FieldAsInteger(fields[section]);
        // The bounds keep the value inside the range of int32_t, so the cast that follows does not
        // change it.
        if (pence && *pence >= 0 && *pence <= std::numeric_limits<int32_t>::max()) {
            set(static_cast<int>(section), static_cast<int32_t>(*pence));
        }
    }
}

}  // namespace

std::vector<std::string> OverrideFields(std::string_view value, int sections) {
    std::vector<std::string> fields;
    // Example with 3 sections: " 80,90 " trims to "80,90"; the first pass takes "80" and leaves
    // "90"; the second finds no comma, takes "90" and marks the value exhausted; the third repeats
    // "90". An empty value gives one empty field, which repeats, and neither parser accepts it.
    std::string_view rest = Trim(value, kValueBlanks);
    bool exhausted = false;  // the last field has been taken
    for (int section = 0; section < sections; ++section) {
        if (exhausted) {
            fields.push_back(fields.back());
            continue;
        }
        const size_t comma = rest.find(',');
        // With no comma, find returns npos, so the min takes the whole rest, cut to 255
        // characters.
        fields.emplace_back(rest.substr(0, std::min(comma, kMaxFieldChars)));
        exhausted = comma == std::string_view::npos;
        if (!exhausted) rest.remove_prefix(comma + 1);
    }
    return fields;
}

std::optional<double> FieldAsNumber(const std::string& field) {
    char* end = nullptr;
    const double number = std::strtod(field.c_str(), &end);
    // strtod skips leading blanks and stops at the first character it cannot use, so "75%" gives
    // 75. Only a field with no number at its start leaves end at the beginning.
    if (end == field.c_str()) return std::nullopt;
    return number;
}

std::optional<long> FieldAsInteger(const std::string& field) {
    char* end = nullptr;
    const long number = std::strtol(field.c_str(), &end, 10);
    // The same prefix rule as FieldAsNumber, with base 10, so "12.5" gives 12.
    if (end == field.c_str()) return std::nullopt;
    return number;
}

void ApplyMoneyOverrides(SettingsStore& settings, GameSettingsFile& gameSettings) {
    const int sections = SectionsInUse(gameSettings);
    if (const auto value = AllowedOverride(settings, "7", "PAYOUTPERCENTAGE")) {
        ApplyPayoutPercentages(OverrideFields(*value, sections), gameSettings);
    }
    if (const auto value = AllowedOverride(settings, "8", "PRICEOFPLAY")) {
        ApplyPence(OverrideFields(*value, sections),
                   [&](int section, int32_t pence) { gameSettings.SetPriceOfPlay(section, pence); });
    }
    if (const auto value = AllowedOverride(settings, "9", "MAXIMUMPRIZE")) {
        ApplyPence(OverrideFields(*value, sections),
                   [&](int section, int32_t pence) { gameSettings.SetMaximumPrize(section, pence); });
    }
}

}  // namespace tavn
