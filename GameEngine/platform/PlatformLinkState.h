// The state the protocols of the platform link share: the accounts as last known, the socket
// exchange, the extended-mode flag, the bounds of every wait, and the cursor hook. The link owns
// one of these; each protocol works on it.
#pragma once

#include "platform/SocketExchange.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavn {

class SystemServices;

// How long the link waits for the platform, in milliseconds.
struct PlatformWaits {
    int replyMs = 20000;     // a reply over protocols 1 and 3
    int extendedMs = 3000;   // the answer to the extended handshake
    int wordsMs = 20000;     // a reply over protocol 5, the answer to "SHOW_CURSOR" included
    int dispatchMs = 20000;  // one call to the shell's dispatch service
};

// The four extra integers of a bank payment; only the extended "XWIN" request carries them.
struct BankExtras {
    int32_t extra1 = 0, extra2 = 0, extra3 = 0, extra4 = 0;
};

struct PlatformLinkState {
    explicit PlatformLinkState(SystemServices& linkServices) : services(linkServices) {}

    SystemServices& services;          // error reports and the QuitRequest
    PlatformWaits waits;               // bounds of every wait
    SocketExchange exchange;           // socket, request and reply (protocols 1, 3 and 5)
    bool extendedMode = false;         // the platform acknowledged the extended handshake
    int32_t credit = 0;                // last known credit, pence
    int32_t bank = 0;                  // last known bank, pence
    std::function<void()> showCursor;  // makes the mouse cursor visible
};

// Reports a failure of the link under its module name.
void ReportLinkError(SystemServices& services, std::string_view message);

bool IsPrintable(char c);  // a printable ASCII character, the space included

// The text with every character that is not printable written as \xNN, fit to quote in a report.
std::string EscapedForReport(std::string_view text);

// The account plus the amount, computed without overflow; outside 0 to 9999 pence it falls to 0.
int32_t AccountInRange(int64_t account);

}  // namespace tavn
