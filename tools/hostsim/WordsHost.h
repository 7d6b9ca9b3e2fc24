// The words host (protocol 5): upper-case words on TCP port 7475.
//   "SHOW_CURSOR" -> "YES"          "GET_CREDIT" -> "CREDIT <credit>"    "GET_BANK" -> "BANK <bank>"
//   "ADD_BANK <n>" -> "OK"          "USE_CREDIT <n>" -> "OK", or "NO" when it cannot be paid
//   "GAME_EXIT" -> nothing (goodbye)
#pragma once

#include "HostAccounts.h"
#include "HostProtocol.h"

namespace hostsim {

class WordsHost final : public HostProtocol {
public:
    explicit WordsHost(HostAccounts& accounts) : accounts_(accounts) {}

    std::optional<std::string> Answer(std::string_view request) override;

private:
    HostAccounts& accounts_;  // credit and bank
};

}  // namespace hostsim
