/*
 * Speaks the words protocol on port 7475. Each money operation sends one CRLF-terminated command
 * through the shared socket exchange and checks that the reply begins with the expected word:
 * CREDIT, BANK or OK. Attach connects and asks the platform to show the cursor; Exit sends
 * GAME_EXIT and closes the socket. Failures are reported with this file's message sets, and the
 * numbers read from replies go into the shared credit and bank.
 */
#include "platform/WordsProtocol.h"

#include "base/SystemServices.h"
#include "text/TextUtilities.h"

#include <cstdio>

namespace tavn {
namespace {

constexpr uint16_t kPort = 7475;
constexpr const char* kShowCursor = "SHOW_CURSOR\r\n";
constexpr std::string_view kShowCursorAgreed = "YES";
constexpr const char* kGoodbye = "GAME_EXIT\r\n";
constexpr std::string_view kCreditPrefix = "CREDIT ";
constexpr std::string_view kBankPrefix = "BANK ";
constexpr std::string_view kAgreed = "OK";

// This protocol names no time-out message: a reply that does not come within the wait is
// reported as a receive that gave nothing.
constexpr ExchangeMessages kGetCreditMessages{"Socket failed to send GET_CREDIT command", nullptr,
                                              "Invalid GET_CREDIT length size"};
constexpr ExchangeMessages kGetBankMessages{"Socket failed GET_BANK send", nullptr,
                                            "Invalid GET_BANK size ( %dbytes )"};
constexpr ExchangeMessages kAddBankMessages{"Socket failed to send ADD_BANK", nullptr, "Invalid ADD_BANK size"};
constexpr ExchangeMessages kUseCreditMessages{"Socket failed USE_CREDIT send", nullptr, "Invalid USE_CREDIT size"};

}  // namespace

// Connects, then asks the platform to show the cursor; the attach holds whatever the answer, or
// when none comes within the wait.
std::optional<std::string> WordsProtocol::Attach() {
    SocketExchange& exchange = state_.exchange;
    if (!exchange.Connect(state_.services, kPort)) return std::nullopt;
    // Only a send failure undoes the attach. A time-out, an empty receive or any other answer
    // still returns the variable path, and the cursor is shown only on a reply that begins with
    // YES.
    const auto outcome = exchange.Exchange(kShowCursor, state_.waits.wordsMs);
    if (outcome == SocketExchange::Outcome::SendFailed) {
        exchange.Close();
        return std::nullopt;
    }
    if (outcome == SocketExchange::Outcome::Replied && ReplyBegins(kShowCursorAgreed) && state_.showCursor) {
        state_.showCursor();
    }
    return kBuiltInVariablePath;
}

void WordsProtocol::Exit() {
    // A descriptor of -1 means there is no socket, so Exit after a failed attach sends nothing.
    if (state_.exchange.Socket() == -1) return;
    state_.exchange.Send(kGoodbye, state_.waits.wordsMs);
    state_.exchange.Close();
}

bool WordsProtocol::Ask(std::string request, const ExchangeMessages& messages) {
    return state_.exchange.Ask(state_.services, std::move(request), state_.waits.wordsMs, messages);
}

// Reads the cut reply buffer of the last exchange, which still holds the previous reply after a
// failed receive, so callers check Ask first.
bool WordsProtocol::ReplyBegins(std::string_view prefix) const { return state_.exchange.Reply().starts_with(prefix); }

void WordsProtocol::RefreshCredit() {
    if (!Ask("GET_CREDIT\r\n", kGetCreditMessages)) return;
    if (!ReplyBegins(kCreditPrefix)) {
        ReportLinkError(state_.services, "Invaild GET_CREDIT response");
        return;
    }
    // The number is read from just after "CREDIT ": for "CREDIT 250", ReadLong is given "250", and
    // its result is narrowed to int32.
    state_.credit =
        static_cast<int32_t>(ReadLong(std::string_view(state_.exchange.Reply()).substr(kCreditPrefix.size())));
}

void WordsProtocol::RefreshBank() {
    if (!Ask("GET_BANK\r\n", kGetBankMessages)) return;
    const std::string& reply = state_.exchange.Reply();
    if (!ReplyBegins(kBankPrefix)) {
        char message[256];
        // The report quotes the reply unescaped, together with the result of the last receive.
        std::snprintf(message, sizeof message, "Invalid GET_BANK response ( \"%s\", %d )", reply.c_str(),
                      static_cast<int>(state_.exchange.ReplyLength()));
        ReportLinkError(state_.services, message);
        return;
    }
    state_.bank = static_cast<int32_t>(ReadLong(std::string_view(reply).substr(kBankPrefix.size())));
}

void WordsProtocol::AddBank(int32_t amount, const BankExtras&) {
    // Ask already reports a failed exchange, so the second report is made only when a reply
    // arrived without OK.
    if (Ask(FormatWithValue("ADD_BANK %ld\r\n", static_cast<long>(amount)), kAddBankMessages) && !ReplyBegins(kAgreed)) {
        ReportLinkError(state_.services, "Failed to add to bank");
    }
}

bool WordsProtocol::UseCredit(int32_t stake) {
    // For example, a stake of 250 is sent as "USE_CREDIT 250\r\n"; any reply not beginning with OK
    // counts as refused and is reported.
    if (!Ask(FormatWithValue("USE_CREDIT %ld\r\n", static_cast<long>(stake)), kUseCreditMessages)) return false;
    if (ReplyBegins(kAgreed)) return true;
    ReportLinkError(state_.services, "Failed wanted OK response");
    return false;
}

}  // namespace tavn
