/*
 * Splits a platform reply into its command word and four bar-closed parameters, and reads a
 * parameter as a number.
 */
#include "platform/BarRecord.h"

#include "text/TextUtilities.h"

namespace tavn {

std::optional<BarRecord> BarRecord::Parse(std::string_view reply) {
    BarRecord record;
    size_t bar = reply.find('|');
    if (bar == std::string_view::npos) {
        record.word = reply;
        return record;
    }
    record.word = reply.substr(0, bar);
    // Each parameter runs from just past the previous bar to the next one, so "TELC|5|6|" lacks a
    // fourth bar and gives nothing.
    for (std::string& parameter : record.parameters) {
        const size_t start = bar + 1;
        bar = reply.find('|', start);
        if (bar == std::string_view::npos) return std::nullopt;
        parameter = reply.substr(start, bar - start);
    }
    return record;
}

// Parameters count from 1, so parameter 1 is index 0; at() throws outside 1 to 4.
long BarRecord::Number(int parameter) const { return ReadLong(parameters.at(static_cast<size_t>(parameter - 1))); }

}  // namespace tavn
