/*
 * Hands out the queued faults oldest first, removing each one as it is returned.
 */
#include "FaultPlan.h"

namespace hostsim {

std::optional<Fault> FaultPlan::Next() {
    if (faults_.empty()) return std::nullopt;
    Fault fault = std::move(faults_.front());
    faults_.pop_front();
    return fault;
}

}  // namespace hostsim
