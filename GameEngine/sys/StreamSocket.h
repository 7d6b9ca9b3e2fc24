// A connected stream socket on this host: TCP to the loopback address, or a local (Unix domain)
// socket. Sends never raise SIGPIPE, every wait is a poll with a bound, and the descriptor is
// closed when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavn::sys {

class StreamSocket {
public:
    enum class Wait { Readable, TimedOut, Failed };  // how a wait for readability ended

    StreamSocket() = default;
    ~StreamSocket();
    StreamSocket(StreamSocket&& other) noexcept;
    StreamSocket& operator=(StreamSocket&& other) noexcept;
    StreamSocket(const StreamSocket&) = delete;
    StreamSocket& operator=(const StreamSocket&) = delete;

    bool OpenTcp();                              // a new IPv4 TCP stream socket, not yet connected
    bool ConnectLoopback(uint16_t port);         // connects the TCP socket to 127.0.0.1
    bool ConnectLocal(const std::string& path);  // a new local stream socket connected to the path
    // True when the process at the other end of a local socket runs as this user or as root.
    bool PeerIsTrusted() const;

    // Sends every byte, waiting at most timeoutMs whenever the socket cannot take more. False on
    // any error, the peer gone included.
    bool Send(std::string_view bytes, int timeoutMs);
    Wait WaitReadable(int timeoutMs);  // waits at most timeoutMs for data (or the peer's end)
    // One receive of at most capacity bytes: the count, 0 when the peer has closed, -1 on error.
    long ReceiveOnce(char* buffer, size_t capacity);
    size_t Drain();  // discards whatever has arrived and not been read, without waiting

    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }  // the descriptor, -1 when closed

private:
    int fd_ = -1;  // the socket, -1 when there is none
};

}  // namespace tavn::sys
