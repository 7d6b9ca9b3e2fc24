// Protocol 1, the itbox platform: vertical-bar records over TCP to 127.0.0.1 port 6667. Every
// request is a record of five fields, each closed by a bar; "TERM" says goodbye.
#pragma once

#include "platform/BarRecord.h"
#include "platform/ProtocolFamily.h"

namespace tavn {

class ItboxProtocol final : public ProtocolFamily {
public:
    explicit ItboxProtocol(PlatformLinkState& state) : state_(state) {}

    std::optional<std::string> Attach() override;
    void Exit() override;
    void RefreshCredit() override;
    void RefreshBank() override;
    void AddBank(int32_t amount, const BankExtras& extras) override;
    bool UseCredit(int32_t stake) override;

private:
    // Sends the request and parses its reply; reports the failure and gives nothing otherwise.
    std::optional<BarRecord> Ask(std::string request, const ExchangeMessages& messages, const char* parseFailed);
    void TakeBankReply(const BarRecord& record);  // "BANK" sets the bank, "KILL" asks to quit

    PlatformLinkState& state_;  // accounts and socket
};

}  // namespace tavn
