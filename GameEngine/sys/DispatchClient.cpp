#include "sys/DispatchClient.h"

#include "sys/FileIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace tavn::sys {
namespace {

constexpr size_t kMaxRegistrationBytes = 4096;  // a registration file is one short line
constexpr size_t kMaxReplyLine = 128;           // a longer reply is not the service's
constexpr std::string_view kDispatchAcknowledged = "DISPATCH OK";
constexpr std::string_view kResultWord = "RESULT ";

using SteadyClock = std::chrono::steady_clock;

// True when the path is of the wanted kind (not a link), belongs to this user or to root, and
// nobody else may write it: only then may a registration found there name the money service.
bool OwnedAndGuarded(const std::string& path, mode_t kind) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || (status.st_mode & S_IFMT) != kind) return false;
    const bool owner = status.st_uid == ::getuid() || status.st_uid == 0;
    return owner && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The socket path registered under the program identifier, or nothing.
std::optional<std::string> RegisteredSocketPath(const std::string& programId) {
    const std::string folder = DispatchClient::RegistryFolder();
    const std::string file = folder + "/" + programId;
    if (!OwnedAndGuarded(folder, S_IFDIR) || !OwnedAndGuarded(file, S_IFREG)) return std::nullopt;
    const auto bytes = ReadFileBytes(file, kMaxRegistrationBytes);
    if (!bytes) return std::nullopt;
    std::string path(bytes->begin(), bytes->end());
    path = path.substr(0, path.find_first_of("\r\n"));
    if (path.empty()) return std::nullopt;
    return path;
}

// A whole signed decimal that fits 32 bits, or nothing.
std::optional<int32_t> ParseInt32(std::string_view text) {
    if (text.empty() || text.size() > 11) return std::nullopt;
    size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
        value = value * 10 + (text[at] - '0');
    }
    if (text[0] == '-') value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

std::string DispatchClient::RegistryFolder() {
    if (const char* folder = std::getenv(kRegistryVariable); folder != nullptr && *folder != '\0') return folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/tavn-dispatch";
    }
    return "/tmp/tavn-dispatch-" + std::to_string(::getuid());
}

DispatchClient::Connection DispatchClient::Connect(const std::string& programId, int waitMs) {
    socket_.Close();
    const auto path = RegisteredSocketPath(programId);
    if (!path) return Connection::NoClass;
    if (!socket_.ConnectLocal(*path)) return Connection::NoActiveObject;
    if (!socket_.PeerIsTrusted()) {
        socket_.Close();
        return Connection::NoActiveObject;
    }
    const auto reply = Exchange("DISPATCH " + programId + "\n", waitMs);
    if (!reply || *reply != kDispatchAcknowledged) {
        socket_.Close();
        return Connection::NoDispatch;
    }
    return Connection::Connected;
}

std::optional<int32_t> DispatchClient::Call(int dispid, std::optional<int32_t> argument, int waitMs,
                                            CallFailure* failure) {
    std::string request = "CALL " + std::to_string(dispid);
    if (argument) request += " " + std::to_string(*argument);
    bool sent = false;
    const auto reply = Exchange(request + "\n", waitMs, &sent);
    const auto result = reply && reply->starts_with(kResultWord)
                            ? ParseInt32(std::string_view(*reply).substr(kResultWord.size()))
                            : std::nullopt;
    if (!result && failure != nullptr) {
        *failure = !sent ? CallFailure::NotSent : reply ? CallFailure::Refused : CallFailure::NoReply;
    }
    return result;
}

// Sends the request line and reads one reply line (without its line end). Whatever a late or
// earlier reply left behind is discarded first, so it is never taken for this answer.
std::optional<std::string> DispatchClient::Exchange(const std::string& request, int waitMs, bool* sent) {
    socket_.Drain();
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
    if (!socket_.Send(request, waitMs)) return std::nullopt;
    if (sent != nullptr) *sent = true;
    std::string line;
    char piece[kMaxReplyLine];
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (socket_.WaitReadable(static_cast<int>(left.count())) != StreamSocket::Wait::Readable) return std::nullopt;
        const long received = socket_.ReceiveOnce(piece, sizeof piece);
        if (received <= 0) return std::nullopt;
        line.append(piece, static_cast<size_t>(received));
        if (line.size() > kMaxReplyLine) return std::nullopt;
    }
    line.resize(line.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace tavn::sys
