// Protocol 4, the platform library "wgpcomm": the money operations are calls of its exports,
// each looked up by name at the moment of use. After every call the platform's pending event is
// read; the shut-down event asks the game to quit.
#pragma once

#include "platform/ProtocolFamily.h"
#include "sys/SharedLibrary.h"

namespace tavn {

class LibraryProtocol final : public ProtocolFamily {
public:
    static constexpr int32_t kShutDownEvent = INT32_MIN;  // the platform wants the game to end

    LibraryProtocol(PlatformLinkState& state, const sys::SharedLibrary& library) : state_(state), library_(library) {}

    std::optional<std::string> Attach() override;
    void RefreshCredit() override;
    void RefreshBank() override;
    void AddBank(int32_t amount, const BankExtras& extras) override;
    bool UseCredit(int32_t stake) override;

private:
    std::optional<int32_t> PendingEvent() const;  // "WGPGetEvent", or nothing when it is missing
    bool ShutDownAsked();                         // reads the event; raises the QuitRequest on shut-down
    void Refresh(const char* exportName, int32_t& account);
    std::string CheckedVariablePath(const std::string& path);  // the path, or the built-in one when unsafe

    PlatformLinkState& state_;           // accounts
    const sys::SharedLibrary& library_;  // "wgpcomm", loaded (or not) when the link was built
};

}  // namespace tavn
