// The shell (protocol 2) behind the local dispatch service. One line each way:
//   "DISPATCH ClientShell.ClientShellInterface3" -> "DISPATCH OK"
//   "CALL <dispid> [<argument>]"                 -> "RESULT <value>", or "ERROR <why>"
// Methods: 1 pay into the bank; 14 bank; 15 credit; 20 stake value at an index of the stake
// table (0 past its end); 31 take a stake from the credit and 32 from the bank (1 when taken,
// else 0); 39 the game's stake is not in the table; 43 move an amount (0: the whole bank) from
// the bank to the credit (1 when moved, else 0).
#pragma once

#include "HostAccounts.h"
#include "HostProtocol.h"

namespace hostsim {

class ShellHost final : public HostProtocol {
public:
    static constexpr const char* kProgramId = "ClientShell.ClientShellInterface3";

    ShellHost(HostAccounts& accounts, const HostSettings& settings) : accounts_(accounts), settings_(settings) {}

    std::optional<std::string> Answer(std::string_view request) override;

private:
    std::optional<int64_t> Invoke(int64_t dispid, int64_t argument);  // nothing for an unknown DISPID
    int64_t Stake(int64_t index) const;                               // 0 past the table's end

    HostAccounts& accounts_;        // credit and bank
    const HostSettings& settings_;  // the stake table
};

}  // namespace hostsim
