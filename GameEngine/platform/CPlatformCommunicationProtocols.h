// The link to the host platform that owns the terminal's money: the credit (money inserted) and
// the bank (money won). The link attaches by one protocol, names the platform's variable path,
// and carries the five money operations, keeping the last known accounts with a one-second cache.
// With no platform (protocol 0) both accounts live here, in memory.
//
// Each protocol family is a class of its own (NoPlatformProtocol, ItboxProtocol, ShellProtocol,
// OpenProtocol, LibraryProtocol, WordsProtocol); the link chooses one at attach. It is used from
// the game's main thread only, and its calls block for at most the bounds of PlatformWaits.
#pragma once

#include "platform/PlatformLinkState.h"
#include "platform/ProtocolFamily.h"
#include "sys/SharedLibrary.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavn {

class GameSettingsFile;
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
    static constexpr int kNotAttached = -1;              // protocol before the first attach
    static constexpr int32_t kMaxAccount = 9999;         // accounts are valid from 0 to this, pence
    static constexpr uint32_t kCachePeriodMs = 1000;     // how long a read account is trusted
    static constexpr int32_t kDefaultPriceOfPlay = 100;  // the stake searched without game settings
    static constexpr const char* kModule = "CPlatformCommunicationProtocols";
    static constexpr const char* kLibraryName = "libwgpcomm.so";

    // Loads the platform library if it is there. The game settings give the price of play that
    // the shell's stake search looks for; they are read at attach only, so they may still be
    // under construction here. Without them the search looks for kDefaultPriceOfPlay.
    CPlatformCommunicationProtocols(SystemServices& services, SettingsStore& settings,
                                    const GameSettingsFile* gameSettings = nullptr);
    ~CPlatformCommunicationProtocols();
    CPlatformCommunicationProtocols(const CPlatformCommunicationProtocols&) = delete;
    CPlatformCommunicationProtocols& operator=(const CPlatformCommunicationProtocols&) = delete;

    void SetWaits(const PlatformWaits& waits) { state_.waits = waits; }  // shorter bounds, for tests
    // What makes the mouse cursor visible when the words platform agrees to show it; by default
    // nothing happens.
    void SetShowCursorHook(std::function<void()> showCursor) { state_.showCursor = std::move(showCursor); }

    // Ends any earlier link and attaches by the code, unless the built-in entry "11" names a
    // protocol from 1 to 6, which wins. True when attached.
    bool Attach(int code);
    bool ExtendedInit();  // the extended handshake; only protocol 3 can acknowledge it
    void Exit();          // says goodbye to the platform; safe with no platform

    int GetProtocol() const { return protocol_; }
    const std::string& GetVariablePath() const { return variablePath_; }
    const std::string& GetReply() const { return state_.exchange.Reply(); }  // the last reply
    int GetSocket() const { return state_.exchange.Socket(); }
    bool ExtendedMode() const { return state_.extendedMode; }

    int32_t GetCredit(bool force);  // the credit, asked of the platform at most once a second
    int32_t AddCredit(int32_t amount);
    bool UseCredit(int32_t stake);  // true when the stake was taken
    int32_t GetBank(bool force);    // the bank, asked of the platform at most once a second
    int32_t AddBank(int32_t amount, int32_t extra1, int32_t extra2, int32_t extra3, int32_t extra4);

private:
    std::unique_ptr<ProtocolFamily> MakeProtocol(int code);  // null for codes that are no protocol
    bool CacheValid(uint32_t expiry, bool force) const;
    uint32_t NextExpiry() const;
    void SetVariablePath(const std::string& path);

    SettingsStore& settings_;                 // built-in entry "11"
    const GameSettingsFile* gameSettings_;    // the price of play, or none
    PlatformLinkState state_;                 // accounts, socket, waits, extended mode
    sys::SharedLibrary library_;              // "wgpcomm", when it loaded
    std::unique_ptr<ProtocolFamily> active_;  // the attached protocol, or none
    std::string variablePath_;                // the platform part of the VariableFolder
    int protocol_ = kNotAttached;             // the attached protocol's code
    uint32_t creditExpiry_ = 0;               // tick at which the cached credit runs out
    uint32_t bankExpiry_ = 0;                 // tick at which the cached bank runs out
};

}  // namespace tavn
