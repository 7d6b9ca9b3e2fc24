/*
 * Speaks the open protocol over the shared socket exchange, in one of two modes. In basic mode,
 * each call sends a comma word such as "CGET" and reads one account from a reply beginning "CTEL,"
 * or "BTEL,". After ExtendedInit has been acknowledged, requests are "X" words. Replies are then
 * trimmed comma lists whose item 2 is the credit and item 3 the bank, and adding credit stays
 * local. A reply that does not start as expected is either a KILL, which raises the quit request,
 * or reported as an invalid response.
 */
#include "platform/OpenProtocol.h"

#include "base/SystemServices.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <cstdio>

namespace tavn {
namespace {

constexpr uint16_t kPort = 6667;
constexpr const char* kGoodbye = "TERM\r\n";
constexpr const char* kHandshake = "XINI\r\n";
constexpr std::string_view kHandshakeWord = "XINI";
constexpr std::string_view kHandshakeBlanks = " \t\r\n";
constexpr std::string_view kLineEnds = "\r\n";
constexpr std::string_view kBasicKillReply = "KILL\r\n";  // compared on the first six bytes
constexpr std::string_view kExtendedKillReply = "KILL";   // the whole reply, line ends trimmed
constexpr const char* kTimedOut = "Failed to recieve a response from command \"%s\"";
constexpr const char* kCreditPrefix = "CTEL,";
constexpr const char* kBankPrefix = "BTEL,";

// Items of the extended replies, item 0 being the word.
constexpr size_t kCreditItem = 2;
constexpr size_t kBankItem = 3;

constexpr ExchangeMessages kGetCreditBasic{"Socket failed to send CGET", kTimedOut, "Invalid credit command size"};
// The extended sets carry no send-failure text.
constexpr ExchangeMessages kGetCreditExtended{nullptr, kTimedOut, "Invalid credit command size"};
constexpr ExchangeMessages kAddCredit{"Socket failed to send CADD", kTimedOut, "Invalid credit command size"};
constexpr ExchangeMessages kGetBankBasic{"Socket failed to send BGET", kTimedOut, "Invalid bank command size"};
constexpr ExchangeMessages kGetBankExtended{nullptr, kTimedOut, "Invalid bank command size"};
constexpr ExchangeMessages kAddBank{"Socket failed to send BADD", kTimedOut, "Invalid bank command size"};
constexpr ExchangeMessages kUseCredit{"Socket failed to send CUSE", kTimedOut, "Invalid use credit command size"};
constexpr const char* kCreditDecodeFailed = "Failed decode for credit";
constexpr const char* kBankDecodeFailed = "Failed decode for bank";

// An outcome other than the two named is reported as a closed connection.
const char* NoReplyReason(SocketExchange::Outcome outcome) {
    switch (outcome) {
        case SocketExchange::Outcome::SendFailed: return "it could not be sent";
        case SocketExchange::Outcome::TimedOut: return "none came in time";
        default: return "the connection was closed";
    }
}

// The item read as a decimal integer, or nothing when the reply has fewer items.
std::optional<int32_t> Item(const std::vector<std::string>& items, size_t index) {
    // For "XGET,1,500,2000", item 2 reads 500 and item 3 reads 2000; "XGET,1,500" gives nothing
    // for item 3.
    if (index >= items.size()) return std::nullopt;
    return static_cast<int32_t>(ReadLong(items[index]));
}

}  // namespace

std::optional<std::string> OpenProtocol::Attach() {
    if (!state_.exchange.Connect(state_.services, kPort)) return std::nullopt;
    return kBuiltInVariablePath;
}

// The golden ticket game rides on this answer, so an answer lost or damaged on the way is reported;
// a whole printable line that is no acknowledgement is the platform's plain refusal.
bool OpenProtocol::ExtendedInit() {
    SocketExchange& exchange = state_.exchange;
    // The handshake waits its own extendedMs bound and accepts a reply of up to the engine area's
    // capacity.
    const auto outcome = exchange.Exchange(kHandshake, state_.waits.extendedMs, SocketExchange::kEngineAreaCapacity);
    if (outcome != SocketExchange::Outcome::Replied) {
        ReportLinkError(state_.services, std::string("No reply to the extended handshake (") + NoReplyReason(outcome) +
                                             "); the golden ticket game is off");
        return false;
    }
    // Blanks are trimmed before the check, so " XINI\r\n" acknowledges. Any reply beginning with
    // XINI, such as "XINI,1", counts too.
    exchange.SetReply(Trim(std::string(exchange.Reply()), kHandshakeBlanks));
    state_.extendedMode = exchange.Reply().starts_with(kHandshakeWord);
    // The raw bytes are checked after a refusal as well, since a damaged line can look like a
    // refusal.
    ReportDamagedHandshake(exchange.Received());
    return state_.extendedMode;
}

void OpenProtocol::ReportDamagedHandshake(std::string_view received) {
    const std::string_view line = Trim(received, kHandshakeBlanks);
    const char* fault = nullptr;
    // Non-printable bytes are reported before a missing newline. A printable line ending in '\n'
    // is never reported, whatever it says.
    if (!std::ranges::all_of(line, IsPrintable)) {
        fault = "is damaged";
    } else if (!received.ends_with('\n')) {
        fault = "arrived cut short";
    }
    if (fault == nullptr) return;
    // extendedMode is already set, so the report can say whether the game goes on.
    const char* outcome = state_.extendedMode ? "only what arrived is read" : "the golden ticket game is off";
    ReportLinkError(state_.services, "The reply \"" + EscapedForReport(received) + "\" to the extended handshake " +
                                         fault + "; " + outcome);
}

void OpenProtocol::Exit() {
    if (state_.exchange.Socket() == -1) return;
    state_.exchange.Send(kGoodbye, state_.waits.replyMs);
    state_.exchange.Close();
}

void OpenProtocol::RejectReply(std::string_view killReply) {
    const std::string& reply = state_.exchange.Reply();
    // A basic reply is a KILL when it begins with "KILL\r\n"; an extended reply, already trimmed,
    // must be exactly "KILL". The caller picks the rule by which constant it passes.
    const bool kill = killReply == kBasicKillReply ? reply.starts_with(killReply) : reply == killReply;
    if (kill) {
        state_.services.RaiseQuitRequest();
    } else {
        ReportLinkError(state_.services, "Invaild command response");
    }
}

std::optional<int32_t> OpenProtocol::AskBasic(std::string request, const ExchangeMessages& messages,
                                              std::string_view prefix) {
    SocketExchange& exchange = state_.exchange;
    if (!exchange.Ask(state_.services, std::move(request), state_.waits.replyMs, messages)) return std::nullopt;
    // "CTEL,750\r\n" passes, and the number is read from the text after the prefix.
    if (!exchange.Reply().starts_with(prefix)) {
        RejectReply(kBasicKillReply);
        return std::nullopt;
    }
    return static_cast<int32_t>(ReadLong(std::string_view(exchange.Reply()).substr(prefix.size())));
}

std::optional<std::vector<std::string>> OpenProtocol::AskExtended(std::string request, const ExchangeMessages& messages,
                                                                  std::string_view word, const char* decodeFailed) {
    SocketExchange& exchange = state_.exchange;
    if (!exchange.Ask(state_.services, std::move(request), state_.waits.replyMs, messages)) return std::nullopt;
    // Line ends are trimmed so that the word check and the exact KILL comparison see the bare
    // text.
    exchange.SetReply(Trim(std::string(exchange.Reply()), kLineEnds));
    if (!exchange.Reply().starts_with(word)) {
        RejectReply(kExtendedKillReply);
        return std::nullopt;
    }
    auto items = SplitText(',', exchange.Reply());
    // A reply that SplitText cannot split raises the quit request before the report, and nothing
    // is returned.
    if (!items) {
        state_.services.RaiseQuitRequest();
        ReportLinkError(state_.services, decodeFailed);
    }
    return items;
}

void OpenProtocol::RefreshCredit() {
    if (!state_.extendedMode) {
        // Basic mode has one account per reply; a failed ask leaves the credit unchanged.
        if (const auto credit = AskBasic("CGET\r\n", kGetCreditBasic, kCreditPrefix)) state_.credit = *credit;
        return;
    }
    const auto items = AskExtended("XGET\r\n", kGetCreditExtended, "XGET", kCreditDecodeFailed);
    // A list too short for item 2 leaves the credit as it was.
    if (const auto credit = items ? Item(*items, kCreditItem) : std::nullopt) state_.credit = *credit;
}

void OpenProtocol::RefreshBank() {
    if (!state_.extendedMode) {
        if (const auto bank = AskBasic("BGET\r\n", kGetBankBasic, kBankPrefix)) state_.bank = *bank;
        return;
    }
    // Both extended refreshes send the same "XGET", reading different items of the reply.
    const auto items = AskExtended("XGET\r\n", kGetBankExtended, "XGET", kBankDecodeFailed);
    if (const auto bank = items ? Item(*items, kBankItem) : std::nullopt) state_.bank = *bank;
}

void OpenProtocol::AddCredit(int32_t amount) {
    if (state_.extendedMode) {
        // In extended mode the platform is not told. The credit grows locally in 64 bits and goes
        // through AccountInRange, and the link then ranges it again.
        state_.credit = AccountInRange(int64_t{state_.credit} + amount);
        return;
    }
    if (const auto credit = AskBasic(FormatWithValue("CADD,%ld\r\n", static_cast<long>(amount)), kAddCredit, kCreditPrefix)) {
        state_.credit = *credit;
    }
}

void OpenProtocol::AddBank(int32_t amount, const BankExtras& extras) {
    if (!state_.extendedMode) {
        const auto bank = AskBasic(FormatWithValue("BADD,%ld\r\n", static_cast<long>(amount)), kAddBank, kBankPrefix);
        if (bank) state_.bank = *bank;
        return;
    }
    // Five ints take at most 4 + 5 × 12 + 2 = 66 characters, which fits in the 96-byte buffer.
    char request[96];
    std::snprintf(request, sizeof request, "XWIN,%d,%d,%d,%d,%d\r\n", amount, extras.extra1, extras.extra2,
                  extras.extra3, extras.extra4);
    // The reply must begin with "XWIN", and the bank is its item 3.
    const auto items = AskExtended(request, kAddBank, "XWIN", kBankDecodeFailed);
    if (const auto bank = items ? Item(*items, kBankItem) : std::nullopt) state_.bank = *bank;
}

bool OpenProtocol::UseCredit(int32_t stake) {
    if (!state_.extendedMode) {
        const auto credit = AskBasic(FormatWithValue("CUSE,%ld\r\n", static_cast<long>(stake)), kUseCredit, kCreditPrefix);
        if (credit) state_.credit = *credit;
        // Basic mode counts the stake as taken whenever a "CTEL," reply comes back, whatever
        // credit it names.
        return credit.has_value();
    }
    const auto items =
        AskExtended(FormatWithValue("XUSE,%d\r\n", static_cast<int>(stake)), kUseCredit, "XUSE", kCreditDecodeFailed);
    // Any XUSE reply that splits means success, even one too short to carry the accounts, which
    // then stay unchanged.
    if (!items) return false;
    if (const auto credit = Item(*items, kCreditItem)) state_.credit = *credit;
    if (const auto bank = Item(*items, kBankItem)) state_.bank = *bank;
    return true;
}

}  // namespace tavn
