// Protocol 3, the open platform: comma messages over TCP to 127.0.0.1 port 6667 ("CGET",
// "CTEL,250", ...). After an acknowledged extended handshake ("XINI") the extended message set
// ("XGET", "XUSE", "XWIN") is used, whose replies carry comma-separated items that other screens
// read from the reply buffer (the golden ticket items).
#pragma once

#include "platform/ProtocolFamily.h"

#include <string_view>
#include <vector>

namespace tavn {

class OpenProtocol final : public ProtocolFamily {
public:
    explicit OpenProtocol(PlatformLinkState& state) : state_(state) {}

    std::optional<std::string> Attach() override;
    bool ExtendedInit() override;
    void Exit() override;
    void RefreshCredit() override;
    void RefreshBank() override;
    void AddCredit(int32_t amount) override;
    void AddBank(int32_t amount, const BankExtras& extras) override;
    bool UseCredit(int32_t stake) override;

private:
    void ReportDamagedHandshake(std::string_view received);  // an answer that is garbage or cut short
    // A basic exchange whose reply must begin with the prefix ("CTEL," or "BTEL,"): the number
    // after it, or nothing (a "KILL" reply raises the QuitRequest, anything else is reported).
    std::optional<int32_t> AskBasic(std::string request, const ExchangeMessages& messages, std::string_view prefix);

    // An extended exchange whose reply must begin with the word: its items, item 0 being the word.
    std::optional<std::vector<std::string>> AskExtended(std::string request, const ExchangeMessages& messages,
                                                        std::string_view word, const char* decodeFailed);

    void RejectReply(std::string_view killReply);  // a "KILL" reply asks to quit; others are reported

    PlatformLinkState& state_;  // accounts, socket and extended-mode flag
};

}  // namespace tavn
