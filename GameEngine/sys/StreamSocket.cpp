/*
 * Wraps one socket descriptor and bounds every wait with a deadline. A connected socket comes from
 * OpenTcp followed by ConnectLoopback, or from ConnectLocal alone. Send, WaitReadable, ReceiveOnce
 * and Drain then work on it, and Close or destruction releases it. Timed calls turn timeoutMs into
 * one steady-clock deadline through DeadlineAfter and wait in PollUntil, so a signal never
 * lengthens the total wait. Descriptors are created close-on-exec, and a move hands the descriptor
 * over and leaves the source at -1.
 */
#include "sys/StreamSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace tavn::sys {
namespace {

constexpr const char* kLoopbackAddress = "127.0.0.1";
constexpr size_t kDrainLimit = 1u << 20;  // a drain gives up after this much, so a flood cannot hold it

using SteadyClock = std::chrono::steady_clock;

// Polls the descriptor for the events until the deadline; retries when a signal interrupts.
// 1: ready, 0: time is up, -1: error.
int PollUntil(int fd, short events, SteadyClock::time_point deadline) {
    for (;;) {
        // The time left is worked out again on each pass, so a retry after a signal still keeps to
        // the same deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        pollfd entry{fd, events, 0};
        // When the deadline has already passed, poll gets 0: one check that does not wait.
        const int ready = ::poll(&entry, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready >= 0) return ready > 0 ? 1 : 0;
        if (errno != EINTR) return -1;
    }
}

SteadyClock::time_point DeadlineAfter(int timeoutMs) {
    // A zero or negative timeout gives a deadline of now, so any wait becomes a single immediate
    // check.
    return SteadyClock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
}

}  // namespace

StreamSocket::~StreamSocket() { Close(); }

// The source is left at -1, so its destructor closes nothing.
StreamSocket::StreamSocket(StreamSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

StreamSocket& StreamSocket::operator=(StreamSocket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool StreamSocket::OpenTcp() {
    // Any socket already held is closed first, so reopening never leaks a descriptor.
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd_ >= 0;
}

bool StreamSocket::ConnectLoopback(uint16_t port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    // Needs a socket from OpenTcp. If the connect fails, the socket stays open for the caller to
    // close.
    if (fd_ < 0 || ::inet_pton(AF_INET, kLoopbackAddress, &peer.sin_addr) != 1) return false;
    int result;
    do {
        result = ::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool StreamSocket::ConnectLocal(const std::string& path) {
    Close();
    sockaddr_un peer{};
    peer.sun_family = AF_UNIX;
    // sun_path must keep a terminating zero, so a path that would fill it exactly is refused. The
    // old socket has already been closed at this point.
    if (path.empty() || path.size() >= sizeof peer.sun_path) return false;
    std::memcpy(peer.sun_path, path.data(), path.size());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        // A failed connect closes the new socket, which leaves the object closed.
        Close();
        return false;
    }
    return true;
}

bool StreamSocket::PeerIsTrusted() const {
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the credentials of the process at the other end, as they were at connect
    // time. It only has meaning for local sockets, and any failure gives false.
    if (fd_ < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    // Only two uids are accepted: this process's real uid, or 0.
    return peer.uid == ::getuid() || peer.uid == 0;
}

bool StreamSocket::Send(std::string_view bytes, int timeoutMs) {
    if (fd_ < 0) return false;
    const auto deadline = DeadlineAfter(timeoutMs);
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a vanished peer into an error instead of SIGPIPE. MSG_DONTWAIT stops
        // a full buffer from blocking past the deadline. A partial send just moves the view
        // forward.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The deadline is set once for the whole call, so timeoutMs bounds all the waiting
            // together, not each wait on its own.
            if (PollUntil(fd_, POLLOUT, deadline) != 1) return false;
        } else {
            // Any other error fails the call, and so does a send that returns 0.
            return false;
        }
    }
    return true;
}

StreamSocket::Wait StreamSocket::WaitReadable(int timeoutMs) {
    if (fd_ < 0) return Wait::Failed;
    // Readable also covers the peer closing or a pending error; the next ReceiveOnce then reports
    // 0 or -1.
    switch (PollUntil(fd_, POLLIN, DeadlineAfter(timeoutMs))) {
        case 1: return Wait::Readable;
        case 0: return Wait::TimedOut;
        default: return Wait::Failed;
    }
}

long StreamSocket::ReceiveOnce(char* buffer, size_t capacity) {
    if (fd_ < 0) return -1;
    ssize_t received;
    do {
        // No flags are passed, so this blocks until data arrives unless WaitReadable has already
        // reported Readable.
        received = ::recv(fd_, buffer, capacity, 0);
    } while (received < 0 && errno == EINTR);
    return static_cast<long>(received);
}

size_t StreamSocket::Drain() {
    size_t discarded = 0;
    char scratch[512];
    // The limit is checked only between reads, so the last read can push discarded up to 511 bytes
    // past kDrainLimit.
    while (fd_ >= 0 && discarded < kDrainLimit) {
        const ssize_t received = ::recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT);
        if (received < 0 && errno == EINTR) continue;
        // The drain ends on 0 (peer closed), on EAGAIN (nothing more has arrived) and on any other
        // error.
        if (received <= 0) break;
        discarded += static_cast<size_t>(received);
    }
    return discarded;
}

void StreamSocket::Close() {
    // fd_ is reset after closing, so a second Close does nothing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace tavn::sys
