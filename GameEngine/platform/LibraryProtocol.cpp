#include "platform/LibraryProtocol.h"

#include "base/SystemServices.h"

#include <array>

namespace tavn {
namespace {

constexpr size_t kVariablePathSize = 260;  // the buffer the library fills

using PathExport = int32_t(char*);
using EventExport = int32_t();
using ReadExport = int32_t();
using AmountExport = int32_t(int32_t);

}  // namespace

std::optional<std::string> LibraryProtocol::Attach() {
    std::array<char, kVariablePathSize> path{};
    auto* const getPath = library_.Export<PathExport>("WGPGetVariablePath");
    if (getPath != nullptr) getPath(path.data());
    path.back() = '\0';
    const auto event = PendingEvent();
    if (getPath != nullptr && event && *event != kShutDownEvent && path.front() != '\0') {
        return std::string(path.data());
    }
    ReportLinkError(state_.services, "Failed to connect to shell");
    state_.services.RaiseQuitRequest();
    return std::nullopt;
}

std::optional<int32_t> LibraryProtocol::PendingEvent() const {
    auto* const getEvent = library_.Export<EventExport>("WGPGetEvent");
    if (getEvent == nullptr) return std::nullopt;
    return getEvent();
}

bool LibraryProtocol::ShutDownAsked() {
    const auto event = PendingEvent();
    if (!event || *event != kShutDownEvent) return false;
    state_.services.RaiseQuitRequest();
    return true;
}

// Reads the account; it is kept only when the event that follows can be read and is no shut-down.
void LibraryProtocol::Refresh(const char* exportName, int32_t& account) {
    auto* const read = library_.Export<ReadExport>(exportName);
    if (read == nullptr) return;
    const int32_t value = read();
    const auto event = PendingEvent();
    if (!event) return;
    if (*event == kShutDownEvent) {
        state_.services.RaiseQuitRequest();
        return;
    }
    account = value;
}

void LibraryProtocol::RefreshCredit() { Refresh("WGPGetCredit", state_.credit); }

void LibraryProtocol::RefreshBank() { Refresh("WGPGetBank", state_.bank); }

void LibraryProtocol::AddBank(int32_t amount, const BankExtras&) {
    auto* const addBank = library_.Export<AmountExport>("WGPAddBank");
    if (addBank == nullptr) return;
    if (addBank(amount) != 0) ReportLinkError(state_.services, "Failed to add to bank");
    ShutDownAsked();
}

bool LibraryProtocol::UseCredit(int32_t stake) {
    auto* const useCredit = library_.Export<AmountExport>("WGPUseCredit");
    if (useCredit == nullptr) return false;
    const int32_t result = useCredit(stake);
    return !ShutDownAsked() && result == 0;
}

}  // namespace tavn
