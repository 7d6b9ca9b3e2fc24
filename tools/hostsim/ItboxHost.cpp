/*
 * Answers itbox records by splitting them at '|' and choosing on the first field. Numeric fields
 * that are missing or not numbers count as 0. Money requests change the shared accounts and reply
 * with the new figures, and a word it does not know gets the ERRR record.
 */
#include "ItboxHost.h"

#include "TextCodec.h"

namespace hostsim {
namespace {

constexpr const char* kUnknown = "ERRR|0|0|0|0|\r\n";

// Field i of the record as a number; 0 when it is missing or no number.
int64_t Field(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? ParseNumber(fields[i]).value_or(0) : 0;
}

}  // namespace

std::string ItboxHost::Telc() const {
    // The bank comes before the credit in this record.
    return "TELC|" + std::to_string(accounts_.Bank()) + "|" + std::to_string(accounts_.Credit()) + "|0|0|\r\n";
}

std::optional<std::string> ItboxHost::Answer(std::string_view request) {
    const auto fields = SplitAt(request, '|');
    const std::string& word = fields.front();
    if (word == "TERM") return std::nullopt;
    if (word == "ASKC") return Telc();
    if (word == "BVAL") {
        accounts_.SetBank(accounts_.Bank() + Field(fields, 1));
        return "BANK|" + std::to_string(accounts_.Bank()) + "|0|0|0|\r\n";
    }
    // The stake is field 3, so "USEC|0|0|50|0|" takes 50; a refused stake leaves the accounts as
    // they were and answers DENY.
    if (word == "USEC") return accounts_.TakeStake(Field(fields, 3)) ? Telc() : "DENY|0|0|0|0|\r\n";
    return kUnknown;
}

}  // namespace hostsim
