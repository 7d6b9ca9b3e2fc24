// Whether a player name must be refused: offensive fragments searched anywhere in the name (also
// after letter runs are collapsed), plus two optional files in the working directory,
// "AdditionalSwearList.txt" (further whole names to refuse) and "OverrideSwearList.txt" (whole
// names to let through).
#pragma once

namespace tavn {

// True when the name must be refused; false for no name.
bool IsOffensiveName(const char* name);

}  // namespace tavn
