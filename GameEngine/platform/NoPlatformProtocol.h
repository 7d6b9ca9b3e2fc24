// Protocol 0: no platform. Both accounts live in the link's memory; adding money is arithmetic
// and a stake is taken from the credit, then from whole pounds of the bank, then from both.
#pragma once

#include "platform/ProtocolFamily.h"

namespace tavn {

class NoPlatformProtocol final : public ProtocolFamily {
public:
    explicit NoPlatformProtocol(PlatformLinkState& state) : state_(state) {}

    std::optional<std::string> Attach() override;
    void AddCredit(int32_t amount) override;
    void AddBank(int32_t amount, const BankExtras& extras) override;
    bool UseCredit(int32_t stake) override;

private:
    PlatformLinkState& state_;  // the accounts
};

}  // namespace tavn
