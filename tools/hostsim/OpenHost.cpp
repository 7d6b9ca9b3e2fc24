/*
 * Answers open-host messages by splitting them at commas and choosing on the first item. Numeric
 * items that are missing or not numbers count as 0. Basic messages read or change the credit and
 * bank. The X messages build comma lists through Extended, and XWIN also grows the trail in the
 * shared settings. Any word it does not know is refused with NACK.
 */
#include "OpenHost.h"

#include "TextCodec.h"

namespace hostsim {
namespace {

constexpr const char* kRefused = "NACK\r\n";

int64_t Field(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? ParseNumber(fields[i]).value_or(0) : 0;
}

}  // namespace

// Joins the word and its items with commas and adds CRLF: "XINI" with items 0, 0, 1 gives
// "XINI,0,0,1\r\n".
std::string OpenHost::Extended(std::string_view word, std::initializer_list<std::string> items) const {
    std::string reply(word);
    for (const std::string& item : items) reply += "," + item;
    return reply + "\r\n";
}

std::optional<std::string> OpenHost::Answer(std::string_view request) {
    const auto fields = SplitAt(request, ',');
    const std::string& word = fields.front();
    // This is read before any change. Only the replies that do not change the credit use it; CADD
    // and CUSE read the credit again after changing it.
    const std::string credit = std::to_string(accounts_.Credit());
    if (word == "TERM") return std::nullopt;
    if (word == "CGET") return "CTEL," + credit + "\r\n";
    if (word == "BGET") return "BTEL," + std::to_string(accounts_.Bank()) + "\r\n";
    if (word == "CADD") {
        accounts_.SetCredit(accounts_.Credit() + Field(fields, 1));
        return "CTEL," + std::to_string(accounts_.Credit()) + "\r\n";
    }
    if (word == "CUSE") {
        if (!accounts_.TakeStake(Field(fields, 1))) return kRefused;
        return "CTEL," + std::to_string(accounts_.Credit()) + "\r\n";
    }
    if (word == "BADD") {
        accounts_.SetBank(accounts_.Bank() + Field(fields, 1));
        return "BTEL," + std::to_string(accounts_.Bank()) + "\r\n";
    }
    // Only XINI checks the extended flag; XGET, XUSE and XWIN are answered either way.
    if (word == "XINI") return settings_.extended ? Extended("XINI", {"0", "0", settings_.goldenTicket}) : kRefused;
    const std::string trail = std::to_string(settings_.trail);
    if (word == "XGET") {
        return Extended("XGET", {"0", credit, std::to_string(accounts_.Bank()), "0", "0", "0", trail});
    }
    if (word == "XUSE") {
        if (!accounts_.TakeStake(Field(fields, 1))) return kRefused;
        return Extended("XUSE", {"0", std::to_string(accounts_.Credit()), std::to_string(accounts_.Bank()), "0", "0",
                                 "0", "0", "0", "0", settings_.ticketAllowed, trail});
    }
    if (word == "XWIN") {
        accounts_.SetBank(accounts_.Bank() + Field(fields, 1));
        // Item 5 is the ticket count: "XWIN,200,a,b,c,3" adds 200 to the bank and 3 to the trail.
        settings_.trail += Field(fields, 5);
        return Extended("XWIN", {"0", credit, std::to_string(accounts_.Bank())});
    }
    return kRefused;
}

}  // namespace hostsim
