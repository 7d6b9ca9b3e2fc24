// A vertical-bar record as the itbox platform replies: a command word and four parameters, each
// closed by a bar ("TELC|500|1250|0|0|\r\n"); whatever follows the fourth parameter's bar is
// ignored. A reply without any bar is a command word alone.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavn {

struct BarRecord {
    std::string word;                       // the command word
    std::array<std::string, 4> parameters;  // parameters 1 to 4

    // The record of the reply, or nothing when one of the four parameters lacks its closing bar.
    static std::optional<BarRecord> Parse(std::string_view reply);

    long Number(int parameter) const;  // parameter 1 to 4 read as a decimal integer
};

}  // namespace tavn
