/*
 * Stores variables as key and value pairs in a vector and finds a key by a linear, case-blind
 * scan, so each call costs time in proportion to the count.
 */
#include "text/RunTimeVariables.h"

#include "text/TextUtilities.h"

#include <algorithm>

namespace tavn {

namespace {

template <typename Pairs>
auto FindKey(Pairs& pairs, std::string_view key) {
    return std::ranges::find_if(pairs, [&](const auto& pair) { return EqualsIgnoringCase(pair.first, key); });
}

}  // namespace

// Replacing a value keeps the stored key's spelling and position: setting "Mode" after "MODE"
// changes only the value, and the key stays "MODE".
bool RunTimeVariables::SetVariable(std::string_view key, std::string_view value) {
    const auto found = FindKey(pairs_, key);
    if (found != pairs_.end()) {
        found->second = value;
    } else {
        pairs_.emplace_back(key, value);
    }
    return true;
}

std::optional<std::string> RunTimeVariables::GetVariable(std::string_view key) const {
    const auto found = FindKey(pairs_, key);
    if (found == pairs_.end()) return std::nullopt;
    return found->second;
}

bool RunTimeVariables::RemoveVariable(std::string_view key) {
    const auto found = FindKey(pairs_, key);
    if (found == pairs_.end()) return false;
    pairs_.erase(found);
    return true;
}

}  // namespace tavn
