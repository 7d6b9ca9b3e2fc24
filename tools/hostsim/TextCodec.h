// Texts as the simulator shows and takes them: request bytes escaped onto one ledger line, reply
// texts with C escapes typed on the control channel, and whole decimal numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

std::string Escape(std::string_view bytes);                 // \r, \n, \t, \\ and \xHH for the rest of the unprintable
std::string Unescape(std::string_view text);                // the reverse, for replies typed by hand
std::optional<int64_t> ParseNumber(std::string_view text);  // a whole signed decimal, or nothing
std::vector<std::string> SplitAt(std::string_view text, char separator);  // every piece, empty ones kept

}  // namespace hostsim
