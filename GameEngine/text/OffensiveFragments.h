// The built-in list of offensive fragments that the profanity filter searches for anywhere in a
// player name: upper-case words of 3 to 12 characters in a fixed order, with variant spellings
// (letters repeated, K for C, X for CKS, PH for F). Some words are listed more than once.
#pragma once

#include <span>
#include <string_view>

namespace tavn {

// The fragments, in their fixed order.
std::span<const std::string_view> OffensiveFragments();

}  // namespace tavn
