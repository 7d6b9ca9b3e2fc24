/*
 * Answers library calls: a call name, optionally followed by a space and a number. Getters read
 * the accounts or the shared settings, so an event set through the control channel shows on the
 * next WGPGetEvent.
 */
#include "LibraryHost.h"

#include "TextCodec.h"

namespace hostsim {

std::optional<std::string> LibraryHost::Answer(std::string_view request) {
    const size_t space = request.find(' ');
    const std::string_view call = request.substr(0, space);
    // A missing or unparsable number counts as 0, so "WGPAddBank" alone adds nothing.
    const int64_t value = space == std::string_view::npos ? 0 : ParseNumber(request.substr(space + 1)).value_or(0);
    if (call == "WGPGetVariablePath") return settings_.variablePath + "\n";
    if (call == "WGPGetEvent") return std::to_string(settings_.event) + "\n";
    if (call == "WGPGetCredit") return std::to_string(accounts_.Credit()) + "\n";
    if (call == "WGPGetBank") return std::to_string(accounts_.Bank()) + "\n";
    if (call == "WGPAddBank") {
        accounts_.SetBank(accounts_.Bank() + value);
        return "0\n";
    }
    if (call == "WGPUseCredit") return accounts_.TakeStake(value) ? "0\n" : "1\n";
    // A call name it does not know gets -1.
    return "-1\n";
}

}  // namespace hostsim
