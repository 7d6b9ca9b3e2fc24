// Protocol 2, the shell: calls by DISPID to the shell's automation object, reached here through
// the local dispatch service registered as "ClientShell.ClientShellInterface3". The shell takes
// stakes by their index in its stake table, so the attach looks up the game's price of play there.
#pragma once

#include "platform/ProtocolFamily.h"
#include "sys/DispatchClient.h"

namespace tavn {

class CPlatformCommunicationProtocols;

class ShellProtocol final : public ProtocolFamily {
public:
    // The link gives the cached account reads; the price of play is read at attach.
    ShellProtocol(PlatformLinkState& state, CPlatformCommunicationProtocols& link, int32_t priceOfPlay)
        : state_(state), link_(link), priceOfPlay_(priceOfPlay) {}

    std::optional<std::string> Attach() override;
    void Exit() override;
    void RefreshCredit() override;
    void RefreshBank() override;
    void AddBank(int32_t amount, const BankExtras& extras) override;
    bool UseCredit(int32_t stake) override;

    int StakeIndex() const { return stakeIndex_; }

private:
    bool ConnectToShell();  // reports which step failed
    std::optional<int32_t> Call(int dispid, std::optional<int32_t> argument = std::nullopt);
    bool CallSucceeds(int dispid, int32_t argument);  // a boolean method answering true

    PlatformLinkState& state_;               // accounts and waits
    CPlatformCommunicationProtocols& link_;  // the cached GetBank and GetCredit
    int32_t priceOfPlay_;                    // the game's stake, pence
    sys::DispatchClient driver_;             // the shell's dispatch interface
    int stakeIndex_ = 0;                     // the stake's index in the shell's table
};

}  // namespace tavn
