// The control channel's commands: what a test or a person at the terminal tells the host. Each
// line is one command; the answer is one line starting "ok" or "error".
#pragma once

#include "FaultPlan.h"
#include "HostAccounts.h"
#include "HostProtocol.h"
#include "SimulatorOptions.h"

#include <optional>
#include <string>
#include <string_view>

namespace hostsim {

struct ControlResult {
    std::string reply;    // the answer line, without its line end
    bool settle = false;  // answer only once every late reply has gone out
    bool quit = false;    // end the simulator after answering
};

class ControlCommands {
public:
    ControlCommands(HostAccounts& accounts, HostSettings& settings, FaultPlan& faults, const HostProtocol& host,
                    ProtocolKind protocol)
        : accounts_(accounts), settings_(settings), faults_(faults), host_(host), protocol_(protocol) {}

    ControlResult Execute(std::string_view line);
    static const char* Help();

private:
    // Each group answers the commands it knows and gives nothing for the others.
    std::optional<std::string> AccountCommand(std::string_view command, std::string_view rest);
    std::optional<std::string> SettingCommand(std::string_view command, std::string_view rest);
    std::optional<std::string> FaultCommand(std::string_view command, std::string_view rest);

    std::string Status() const;  // "ok credit=<credit> bank=<bank>"
    std::string Kill();

    HostAccounts& accounts_;    // credit and bank
    HostSettings& settings_;    // the host's other answers
    FaultPlan& faults_;         // faults for the coming requests
    const HostProtocol& host_;  // the protocol spoken, for its KILL reply
    ProtocolKind protocol_;     // which protocol that is
};

}  // namespace hostsim
