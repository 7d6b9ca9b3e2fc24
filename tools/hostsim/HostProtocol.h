// One protocol as the host speaks it: the answer to each request line. Requests arrive one line
// at a time, line end removed; an answer carries its own line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hostsim {

class HostProtocol {
public:
    virtual ~HostProtocol() = default;

    // The reply to the request, or nothing when the request expects none (a goodbye).
    virtual std::optional<std::string> Answer(std::string_view request) = 0;

    // The reply that tells the game to quit, or nothing when the protocol has none.
    virtual std::optional<std::string> KillReply() const { return std::nullopt; }
};

}  // namespace hostsim
