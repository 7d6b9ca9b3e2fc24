// Faults the simulator is told to commit, one per coming request that expects a reply, in the
// order they were asked for: stay silent, answer late, answer with other bytes (garbage, or the
// protocol's KILL), answer in two pieces, or hang up.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace hostsim {

struct Fault {
    enum class Kind {
        Drop,     // no reply at all
        Delay,    // the reply, ms later
        Replace,  // text instead of the reply
        Split,    // the reply's first `at` bytes now, the rest ms later
        Close,    // the connection is closed instead of replying
    };
    Kind kind = Kind::Drop;
    int ms = 0;        // delay, for Delay and Split
    std::string text;  // bytes sent, for Replace
    size_t at = 0;     // bytes in the first piece, for Split
};

class FaultPlan {
public:
    void Add(Fault fault) { faults_.push_back(std::move(fault)); }
    std::optional<Fault> Next();  // the fault for the request at hand, if one is waiting
    size_t Pending() const { return faults_.size(); }

private:
    std::deque<Fault> faults_;  // oldest first
};

}  // namespace hostsim
