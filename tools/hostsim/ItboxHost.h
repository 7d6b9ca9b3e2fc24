// The itbox host (protocol 1): vertical-bar records on TCP port 6667.
//   "ASKC|0|0|0|0|"    -> "TELC|<bank>|<credit>|0|0|"
//   "BVAL|<n>|0|0|0|"  -> pays n into the bank, "BANK|<bank>|0|0|0|"
//   "USEC|0|0|<n>|0|"  -> takes the stake, "TELC|<bank>|<credit>|0|0|", or "DENY|0|0|0|0|"
//   "TERM|0|0|0|0|"    -> nothing (goodbye)
#pragma once

#include "HostAccounts.h"
#include "HostProtocol.h"

namespace hostsim {

class ItboxHost final : public HostProtocol {
public:
    explicit ItboxHost(HostAccounts& accounts) : accounts_(accounts) {}

    std::optional<std::string> Answer(std::string_view request) override;
    std::optional<std::string> KillReply() const override { return "KILL|0|0|0|0|\r\n"; }

private:
    std::string Telc() const;  // the credit record

    HostAccounts& accounts_;  // credit and bank
};

}  // namespace hostsim
