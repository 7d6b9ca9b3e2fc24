/*
 * Answers one words-protocol request. It splits the leading word from an optional number, then
 * reads or changes the shared accounts and returns a reply ending in CRLF, or nothing for
 * GAME_EXIT.
 */
#include "WordsHost.h"

#include "TextCodec.h"

namespace hostsim {

std::optional<std::string> WordsHost::Answer(std::string_view request) {
    const size_t space = request.find(' ');
    const std::string_view word = request.substr(0, space);
    // A missing or unparsable number counts as 0, so "ADD_BANK" on its own adds nothing to the
    // bank.
    const int64_t value = space == std::string_view::npos ? 0 : ParseNumber(request.substr(space + 1)).value_or(0);
    if (word == "GAME_EXIT") return std::nullopt;
    if (word == "SHOW_CURSOR") return "YES\r\n";
    if (word == "GET_CREDIT") return "CREDIT " + std::to_string(accounts_.Credit()) + "\r\n";
    if (word == "GET_BANK") return "BANK " + std::to_string(accounts_.Bank()) + "\r\n";
    if (word == "ADD_BANK") {
        accounts_.SetBank(accounts_.Bank() + value);
        return "OK\r\n";
    }
    if (word == "USE_CREDIT") return accounts_.TakeStake(value) ? "OK\r\n" : "NO\r\n";
    return "ERROR\r\n";
}

}  // namespace hostsim
