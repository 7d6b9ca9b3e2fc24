// The simulator's event loop: one thread, one poll over the game's connections, the control
// channel (standard input and an optional local socket) and a signal descriptor. Late replies
// wait in a queue with their due time, so nothing ever sleeps.
#pragma once

#include "ControlCommands.h"
#include "FaultPlan.h"
#include "HostAccounts.h"
#include "HostProtocol.h"
#include "Ledger.h"
#include "SimulatorOptions.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hostsim {

class Simulator {
public:
    explicit Simulator(SimulatorOptions options);
    ~Simulator();  // closes everything and removes the socket and registration files it made
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    bool Start(std::string& error);  // listens and registers; the reason in error when it cannot
    int Run();                       // serves until "quit" or a terminating signal

private:
    using Clock = std::chrono::steady_clock;
    enum class Peer { Game, Control };

    struct Connection {
        int fd = -1;        // where requests or commands come from
        int outFd = -1;     // where answers go (standard output for standard input)
        Peer peer;          // who is at the other end
        std::string input;  // bytes received and not yet a whole line
    };

    struct PendingSend {
        Clock::time_point due;  // when to send
        uint64_t connection;    // to whom
        std::string bytes;      // what
    };

    bool ListenOnGamePort(std::string& error);
    bool Register(std::string& error);  // the shell's registration file
    uint64_t Add(int fd, int outFd, Peer peer);
    void Accept(int listener, Peer peer);
    void Read(uint64_t id);
    void TakeLines(uint64_t id);
    void HandleGameLine(uint64_t id, const std::string& line);
    void HandleControlLine(uint64_t id, const std::string& line);
    void Send(uint64_t id, const std::string& bytes);
    void Close(uint64_t id);
    void SendDueReplies();
    void AnswerSettled();
    int MillisecondsToNextDue() const;  // -1 when nothing waits
    void ReadWhatIsLeft();              // the last requests, before ending

    SimulatorOptions options_;                    // the command line
    Ledger ledger_;                               // requests and account changes
    HostAccounts accounts_;                       // credit and bank
    std::unique_ptr<HostProtocol> host_;          // the protocol spoken
    FaultPlan faults_;                            // faults for the coming requests
    ControlCommands commands_;                    // the control channel's commands
    int gameListener_ = -1;                       // the game's port or local socket
    int controlListener_ = -1;                    // the control socket, or -1
    int signalFd_ = -1;                           // terminating signals
    std::map<uint64_t, Connection> connections_;  // by id, which never repeats
    uint64_t nextId_ = 1;                         // id of the next connection
    std::vector<PendingSend> pending_;            // late replies and second pieces
    std::vector<uint64_t> settleWaiters_;         // control connections awaiting "settle"
    std::vector<std::string> madeFiles_;          // removed at the end
    bool stopping_ = false;                       // "quit" or a signal came
};

}  // namespace hostsim
