// One protocol family of the platform link: how it attaches, says goodbye, and carries out the
// money operations. The link keeps the cache and the range checks; a protocol only talks to its
// platform and updates the shared accounts.
#pragma once

#include "platform/PlatformLinkState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavn {

// The variable path of the protocols built into the link (the shell and the library name their own).
constexpr const char* kBuiltInVariablePath = "variable";

class ProtocolFamily {
public:
    virtual ~ProtocolFamily() = default;

    // Opens the link, reporting its own failures. The platform's variable path when attached.
    virtual std::optional<std::string> Attach() = 0;
    virtual bool ExtendedInit() { return false; }  // the extended handshake
    virtual void Exit() {}                         // the goodbye

    virtual void RefreshCredit() {}  // the exchange behind GetCredit
    virtual void RefreshBank() {}    // the exchange behind GetBank
    virtual void AddCredit(int32_t /*amount*/) {}
    virtual void AddBank(int32_t /*amount*/, const BankExtras& /*extras*/) {}
    virtual bool UseCredit(int32_t stake) = 0;  // true when the stake was taken
};

}  // namespace tavn
