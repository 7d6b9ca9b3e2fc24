/*
 * Speaks the itbox record protocol over the shared socket exchange. Each money call sends one
 * five-field request and waits replyMs for the reply. Ask parses the reply as a BarRecord, and the
 * caller stores the parameter holding the account. A "KILL" word in a credit or bank reply raises
 * the quit request. Send, receive and parse failures are reported and leave the accounts as they
 * were. AddCredit is not overridden here.
 */
#include "platform/ItboxProtocol.h"

#include "base/SystemServices.h"


namespace tavn {
namespace {

constexpr uint16_t kPort = 6667;
// Queries and the goodbye carry zero in every parameter.
constexpr const char* kAskCredit = "ASKC|0|0|0|0|\r\n";
constexpr const char* kAskBank = "BVAL|0|0|0|0|\r\n";
constexpr const char* kGoodbye = "TERM|0|0|0|0|\r\n";
constexpr const char* kQuitWord = "KILL";

// Each set holds the exchange's send-failure, no-reply and size messages; the second one formats
// the request into %s.
constexpr ExchangeMessages kGetCreditMessages{"Socket failed to send get credit command",
                                              "Failed to recieve a response from command \"%s\"",
                                              "Invalid credit command size"};
constexpr ExchangeMessages kGetBankMessages{"Socket failed BVAL send", "Failed to recieve response from command \"%s\"",
                                            "Socket failed to send BVAL"};
constexpr ExchangeMessages kAddBankMessages{
    "Socket failed to send ADDBANK", "Failed to recieve response from command \"%s\"", "Invalid ADDBANK response"};
constexpr ExchangeMessages kUseCreditMessages{
    "Socket failed USEC send", "Failed to recieve response from command \"%s\"", "Socket failed to send USEC"};

}  // namespace

std::optional<std::string> ItboxProtocol::Attach() {
    if (!state_.exchange.Connect(state_.services, kPort)) return std::nullopt;
    return kBuiltInVariablePath;
}

void ItboxProtocol::Exit() {
    if (state_.exchange.Socket() == -1) return;
    // The goodbye is sent but no reply is read before the socket closes. With no socket, nothing
    // is sent.
    state_.exchange.Send(kGoodbye, state_.waits.replyMs);
    state_.exchange.Close();
}

std::optional<BarRecord> ItboxProtocol::Ask(std::string request, const ExchangeMessages& messages,
                                            const char* parseFailed) {
    if (!state_.exchange.Ask(state_.services, std::move(request), state_.waits.replyMs, messages)) return std::nullopt;
    auto record = BarRecord::Parse(state_.exchange.Reply());
    if (!record) ReportLinkError(state_.services, parseFailed);
    return record;
}

void ItboxProtocol::RefreshCredit() {
    const auto record = Ask(kAskCredit, kGetCreditMessages, "Failed parameter extraction");
    if (!record) return;
    if (record->word == "TELC") {
        // The credit is the second parameter, so "TELC|500|1250|0|0|" gives 1250.
        state_.credit = static_cast<int32_t>(record->Number(2));
    } else if (record->word == kQuitWord) {
        state_.services.RaiseQuitRequest();
    }
}

void ItboxProtocol::TakeBankReply(const BarRecord& record) {
    // Any word beginning with "BANK" is accepted, and the bank is its first parameter.
    if (record.word.starts_with("BANK")) {
        state_.bank = static_cast<int32_t>(record.Number(1));
    } else if (record.word == kQuitWord) {
        state_.services.RaiseQuitRequest();
    }
}

void ItboxProtocol::RefreshBank() {
    if (const auto record = Ask(kAskBank, kGetBankMessages, "Invalid BVAL response")) TakeBankReply(*record);
}

void ItboxProtocol::AddBank(int32_t amount, const BankExtras&) {
    // The amount goes in the first parameter, so 250 sends "BVAL|250|0|0|0|", and the reply is
    // read like a bank query.
    const auto record =
        Ask(FormatWithValue("BVAL|%ld|0|0|0|\r\n", static_cast<long>(amount)), kAddBankMessages, "Invalid ADDBANK size");
    if (record) TakeBankReply(*record);
}

bool ItboxProtocol::UseCredit(int32_t stake) {
    // The stake goes in the third parameter, so 100 sends "USEC|0|0|100|0|".
    const auto record = Ask(FormatWithValue("USEC|0|0|%d|0|\r\n", stake), kUseCreditMessages, "Invalid USEC response");
    // Any reply not beginning with "TELC" refuses the stake, a KILL included, and this path raises
    // no quit request.
    if (!record || !record->word.starts_with("TELC")) return false;
    // The first parameter of the TELC reply is stored as the bank.
    state_.bank = static_cast<int32_t>(record->Number(1));
    return true;
}

}  // namespace tavn
