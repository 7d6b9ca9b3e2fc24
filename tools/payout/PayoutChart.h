// The run as a picture: the running payout percentage against the configured one, and the
// "Main" and "Cashpot" balances, over the games played; written as PNG.
#pragma once

#include "PayoutReport.h"

#include <string>

namespace wyndale::payout {

// False when the file cannot be written.
bool WritePayoutChart(const std::string& path, const PayoutReport& report, double configuredPercent);

}  // namespace wyndale::payout
