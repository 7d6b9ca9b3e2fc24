// The host behind the platform library libwgpcomm.so (protocol 4). One line each way, named after
// the library's exports:
//   "WGPGetVariablePath" -> the variable path      "WGPGetEvent" -> the pending event
//   "WGPGetCredit" -> the credit                   "WGPGetBank" -> the bank
//   "WGPAddBank <n>" -> pays n into the bank, "0"  "WGPUseCredit <n>" -> "0" when taken, else "1"
#pragma once

#include "HostAccounts.h"
#include "HostProtocol.h"

namespace hostsim {

class LibraryHost final : public HostProtocol {
public:
    LibraryHost(HostAccounts& accounts, const HostSettings& settings) : accounts_(accounts), settings_(settings) {}

    std::optional<std::string> Answer(std::string_view request) override;

private:
    HostAccounts& accounts_;        // credit and bank
    const HostSettings& settings_;  // the event and the variable path
};

}  // namespace hostsim
