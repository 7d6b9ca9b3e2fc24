// libwgpcomm.so: the platform library the game loads for protocol 4, speaking to wyndale-hostsim.
//
// Each export sends one line named after it to the simulator's library socket ($WGPCOMM_SOCKET,
// see RuntimePaths.h) and reads one line back, waiting at most $WGPCOMM_TIMEOUT_MS (5000 ms). The
// connection is made at the first call and made again after any failure or when the host has
// closed it, so a late reply is never read as the next one. When the host cannot be reached, WGPGetEvent reports the
// shut-down event (0x80000000), the reads give 0 and the payments fail.

#include "RuntimePaths.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr int kDefaultTimeoutMs = 5000;
constexpr int32_t kShutDownEvent = INT32_MIN;
constexpr int32_t kFailed = -1;
constexpr size_t kVariablePathSize = 260;
constexpr size_t kMaxReply = 512;

int g_host = -1;  // the connection to the simulator, -1 when there is none

int TimeoutMs() {
    const char* text = std::getenv("WGPCOMM_TIMEOUT_MS");
    const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 && value < 3600000 ? static_cast<int>(value) : kDefaultTimeoutMs;
}

void Disconnect() {
    if (g_host >= 0) ::close(g_host);
    g_host = -1;
}

// A connection that has anything to read before a request is sent holds a stale reply or has
// been closed by the host (which may have restarted): it is dropped and made afresh.
bool Connect() {
    if (g_host >= 0) {
        pollfd entry{g_host, POLLIN, 0};
        if (::poll(&entry, 1, 0) == 0) return true;
        Disconnect();
    }
    const std::string path = hostsim::DefaultLibrarySocket();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    g_host = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (g_host >= 0 && ::connect(g_host, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    Disconnect();
    return false;
}

// Sends the request line and returns the reply line without its line end, or nothing.
std::optional<std::string> Ask(const std::string& request) {
    if (!Connect()) return std::nullopt;
    const std::string line = request + "\n";
    if (::send(g_host, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
        Disconnect();
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs());
    std::string reply;
    while (reply.find('\n') == std::string::npos && reply.size() <= kMaxReply) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{g_host, POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&entry, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        char piece[128];
        const ssize_t received = ready > 0 ? ::recv(g_host, piece, sizeof piece, 0) : 0;
        if (received <= 0) {
            Disconnect();
            return std::nullopt;
        }
        reply.append(piece, static_cast<size_t>(received));
    }
    const size_t end = reply.find('\n');
    if (end == std::string::npos || end + 1 != reply.size()) {
        Disconnect();  // too long, or more than one reply: start afresh next time
        if (end == std::string::npos) return std::nullopt;
    }
    return reply.substr(0, end);
}

// The reply read as a 32-bit integer, or the fallback when there is none or it is no number.
int32_t AskNumber(const std::string& request, int32_t fallback) {
    const auto reply = Ask(request);
    if (!reply || reply->empty()) return fallback;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(reply->c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) return fallback;
    return static_cast<int32_t>(value);
}

}  // namespace

#define WGP_EXPORT extern "C" __attribute__((visibility("default")))

WGP_EXPORT int32_t WGPGetVariablePath(char* buffer) {
    const auto path = Ask("WGPGetVariablePath");
    if (!path || buffer == nullptr) return kFailed;
    const size_t length = path->size() < kVariablePathSize - 1 ? path->size() : kVariablePathSize - 1;
    std::memcpy(buffer, path->data(), length);
    buffer[length] = '\0';
    return 0;
}

WGP_EXPORT int32_t WGPGetEvent() { return AskNumber("WGPGetEvent", kShutDownEvent); }

WGP_EXPORT int32_t WGPGetCredit() { return AskNumber("WGPGetCredit", 0); }

WGP_EXPORT int32_t WGPGetBank() { return AskNumber("WGPGetBank", 0); }

WGP_EXPORT int32_t WGPAddBank(int32_t amount) { return AskNumber("WGPAddBank " + std::to_string(amount), kFailed); }

WGP_EXPORT int32_t WGPUseCredit(int32_t amount) { return AskNumber("WGPUseCredit " + std::to_string(amount), kFailed); }
