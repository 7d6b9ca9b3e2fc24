// The simulator's command line.
#pragma once

#include "HostAccounts.h"

#include <optional>
#include <string>

namespace hostsim {

enum class ProtocolKind { Itbox, Open, Words, Shell, Library };

struct SimulatorOptions {
    ProtocolKind protocol = ProtocolKind::Open;  // what the host speaks
    int64_t credit = 0;                          // starting credit, pence
    int64_t bank = 0;                            // starting bank, pence
    std::string ledger;                          // ledger file, or none
    std::string control;                         // path of the control socket, or none
    std::string registry;                        // the dispatch registration folder (shell)
    std::string librarySocket;                   // where libwgpcomm.so connects (library)
    bool quiet = false;                          // no ledger lines on standard error
    bool help = false;                           // show the usage and end
    HostSettings settings;                       // the host's other answers

    // The options of the command line; nothing (and the reason in error) when it is wrong.
    static std::optional<SimulatorOptions> Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};

const char* ProtocolName(ProtocolKind protocol);
uint16_t ProtocolPort(ProtocolKind protocol);  // 0 for those not on TCP

}  // namespace hostsim
