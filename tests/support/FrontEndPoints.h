// Where a player touches and looks on the front-end's first view of the 800 by 600 screen, and
// what the credit display shows there: shared by every test and tool that drives the program.
#pragma once

#include "game/gamescreen/GamePresentation.h"
#include "support/TerminalPlayer.h"

namespace wyndale::test {

inline constexpr ScreenPoint kPlayDrumFace{545, 445};
// A point of the credit amount that the "1" of "\u00a31.00" covers in the amount's orange and
// that "\u00a30.00" leaves dark; a touch there is a touch on the credit display.
inline constexpr ScreenPoint kCreditAmountPoint{673, 105};

// The credit display shows one pound.
bool ShowsOnePound(const tavn::test::TerminalPlayer& terminal);

}  // namespace wyndale::test
