/*
 * Helpers the platform protocols share: reporting a link failure under the link's module name,
 * quoting received text so it can go in a report, and checking an account against its allowed
 * range.
 */
#include "platform/PlatformLinkState.h"

#include "base/SystemServices.h"
#include "platform/CPlatformCommunicationProtocols.h"

#include <cstdio>
#include <string>

namespace tavn {

void ReportLinkError(SystemServices& services, std::string_view message) {
    services.ReportError(CPlatformCommunicationProtocols::kModule, "%s", std::string(message).c_str());
}

bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }

std::string EscapedForReport(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
        // Every character is formatted as \xNN, but that code is used only for a character outside
        // space to tilde; a tab, for example, becomes \x09.
        escaped += IsPrintable(c) ? std::string(1, c) : std::string(code);
    }
    return escaped;
}

int32_t AccountInRange(int64_t account) {
    // Any value below zero or above kMaxAccount becomes 0 and is not moved to the nearest bound;
    // the 64-bit argument lets a sum of two int32 values be tested before it is narrowed.
    return account < 0 || account > CPlatformCommunicationProtocols::kMaxAccount ? 0 : static_cast<int32_t>(account);
}

}  // namespace tavn
