// The link to the host platform that owns the terminal's money: the credit (money inserted) and
// the bank (money won). The link attaches by one protocol, names the platform's variable path,
// and carries the five money operations. With no platform (protocol 0) both accounts live here,
// in memory.
#pragma once

#include <cstdint>
#include <string>

namespace tavn {

class SettingsStore;
class SystemServices;

enum PlatformProtocol : int {
    PlatformNone = 0,     // accounts in memory
    PlatformItbox = 1,    // vertical-bar records, TCP 6667
    PlatformShell = 2,    // the shell's dispatch service
    PlatformOpen = 3,     // comma messages, TCP 6667, extended mode possible
    PlatformLibrary = 4,  // the platform library
    PlatformWords = 5,    // upper-case words, TCP 7475
};

class CPlatformCommunicationProtocols {
public:
    static constexpr int kNotAttached = -1;        // protocol before the first attach
    static constexpr int32_t kMaxAccount = 9999;   // accounts are valid from 0 to this, pence
    static constexpr uint32_t kCachePeriodMs = 1000;  // how long a read account is trusted
    static constexpr const char* kModule = "CPlatformCommunicationProtocols";

    CPlatformCommunicationProtocols(SystemServices& services, SettingsStore& settings);
    CPlatformCommunicationProtocols(const CPlatformCommunicationProtocols&) = delete;
    CPlatformCommunicationProtocols& operator=(const CPlatformCommunicationProtocols&) = delete;

    // Ends any earlier link and attaches by the code, unless the built-in entry "11" names a
    // protocol from 1 to 6, which wins. True when attached.
    bool Attach(int code);
    bool ExtendedInit();  // the extended handshake; only protocol 3 can acknowledge it
    void Exit();          // says goodbye to the platform; safe with no platform

    int GetProtocol() const { return protocol_; }
    const std::string& GetVariablePath() const { return variablePath_; }
    const std::string& GetReply() const { return reply_; }
    int GetSocket() const { return socket_; }
    bool ExtendedMode() const { return extendedMode_; }

    int32_t GetCredit(bool force);
    int32_t AddCredit(int32_t amount);
    bool UseCredit(int32_t stake);
    int32_t GetBank(bool force);
    int32_t AddBank(int32_t amount, int32_t extra1, int32_t extra2, int32_t extra3, int32_t extra4);

private:
    bool CacheValid(uint32_t expiry, bool force) const;
    void SetVariablePath(const std::string& path);
    static int32_t InRange(int32_t account);
    bool UseCreditInMemory(int32_t stake);

    SystemServices& services_;        // error reports, QuitRequest, clock, variable folder
    SettingsStore& settings_;         // built-in entry "11"
    std::string variablePath_;        // the platform part of the VariableFolder
    bool extendedMode_ = false;       // the platform acknowledged the extended handshake
    int socket_ = -1;                 // TCP socket, -1 when there is none
    std::string reply_;               // last reply received
    int protocol_ = kNotAttached;     // the attached protocol
    int32_t credit_ = 0;              // last known credit, pence
    int32_t bank_ = 0;                // last known bank, pence
    uint32_t creditExpiry_ = 0;       // tick at which the cached credit runs out
    uint32_t bankExpiry_ = 0;         // tick at which the cached bank runs out
};

}  // namespace tavn
