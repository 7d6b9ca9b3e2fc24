/*
 * Reads one pixel of the credit amount to tell whether one pound shows there.
 */
#include "support/FrontEndPoints.h"

namespace wyndale::test {

bool ShowsOnePound(const tavn::test::TerminalPlayer& terminal) {
    const auto colour = terminal.Pixel(kCreditAmountPoint.x, kCreditAmountPoint.y);
    return colour && (*colour >> 16) >= 0xC0;
}

}  // namespace wyndale::test
