// The open host (protocol 3): comma messages on TCP port 6667.
// Basic: "CGET" -> "CTEL,<credit>"; "CADD,<n>" and "CUSE,<n>" -> "CTEL,<credit>" ("NACK" when the
// stake cannot be paid); "BGET" and "BADD,<n>" -> "BTEL,<bank>"; "TERM" -> nothing.
// Extended, once it acknowledges "XINI" with "XINI,0,0,<golden ticket>":
//   "XGET"            -> "XGET,0,<credit>,<bank>,0,0,0,<trail>"                  (8 items)
//   "XUSE,<n>"        -> "XUSE,0,<credit>,<bank>,0,0,0,0,0,0,<ticket>,<trail>"  (12 items)
//   "XWIN,<n>,a,b,c,t" -> pays n into the bank, adds t tickets to the trail, "XWIN,0,<credit>,<bank>"
// A host that is not extended answers "XINI" with "NACK".
#pragma once

#include "HostAccounts.h"
#include "HostProtocol.h"

namespace hostsim {

class OpenHost final : public HostProtocol {
public:
    OpenHost(HostAccounts& accounts, HostSettings& settings) : accounts_(accounts), settings_(settings) {}

    std::optional<std::string> Answer(std::string_view request) override;
    std::optional<std::string> KillReply() const override { return "KILL\r\n"; }

private:
    std::string Extended(std::string_view word, std::initializer_list<std::string> items) const;

    HostAccounts& accounts_;  // credit and bank
    HostSettings& settings_;  // extended mode and the golden ticket items
};

}  // namespace hostsim
