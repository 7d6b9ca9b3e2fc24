#include "platform/LibraryProtocol.h"

#include "base/SystemServices.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <string_view>

namespace tavn {
namespace {

constexpr size_t kVariablePathSize = 260;  // the buffer the library fills

using PathExport = int32_t(char*);
using EventExport = int32_t();
using ReadExport = int32_t();
using AmountExport = int32_t(int32_t);

// Why the host's variable path could lead the game's files outside the working directory, or
// nothing when it is a relative path of printable characters that stays inside it.
const char* VariablePathFault(std::string_view path) {
    if (!std::ranges::all_of(path, IsPrintable)) return "it holds characters that are not printable";
    if (path.front() == '/' || path.front() == '\\') return "it is an absolute path";
    std::string parts(path);
    std::ranges::replace(parts, '\\', '/');
    for (const auto part : parts | std::views::split('/')) {
        if (std::string_view(part.begin(), part.end()) == "..") return "it leads out of the working directory";
    }
    return nullptr;
}

}  // namespace

// The host names the folder the money files go to: anything but a relative path that stays in the
// working directory is refused, and the built-in folder is used instead.
std::string LibraryProtocol::CheckedVariablePath(const std::string& path) {
    const char* fault = VariablePathFault(path);
    if (fault == nullptr) return path;
    ReportLinkError(state_.services, "Refused the platform's variable path \"" + EscapedForReport(path) + "\": " + fault +
                                         "; the built-in path \"" + kBuiltInVariablePath + "\" is used");
    return kBuiltInVariablePath;
}

std::optional<std::string> LibraryProtocol::Attach() {
    std::array<char, kVariablePathSize> path{};
    auto* const getPath = library_.Export<PathExport>("WGPGetVariablePath");
    if (getPath != nullptr) getPath(path.data());
    path.back() = '\0';
    const auto event = PendingEvent();
    if (getPath != nullptr && event && *event != kShutDownEvent && path.front() != '\0') {
        return CheckedVariablePath(path.data());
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
