// The request-and-reply exchange over the link's TCP socket (protocols 1, 3 and 5): the socket,
// the last request and the last reply. One request is sent, one receive takes its reply.
//
// Replies are expected in one piece of at most 128 bytes. Whatever a reply leaves unread (a long
// reply's tail, a piece that came late, an answer that arrived after its wait ran out) is
// discarded before the next request is sent, so it is never taken for the next answer.
#pragma once

#include "sys/StreamSocket.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavn {

// The text of a printf format with one value: every request and message of the link carries at
// most one.
template <typename Value>
std::string FormatWithValue(const char* format, Value value) {
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

class SystemServices;

// What an operation reports when its exchange fails; null texts report nothing.
struct ExchangeMessages {
    const char* sendFailed;  // the request could not be sent
    const char* timedOut;    // no reply within the wait; "%s" is the request. Null: as noBytes
    const char* noBytes;     // the receive gave nothing; "%d" is the receive result
};

class SocketExchange {
public:
    static constexpr size_t kReplyCapacity = 128;        // the reply buffer, in characters
    static constexpr size_t kEngineAreaCapacity = 1023;  // the engine's exchange area

    enum class Outcome { Replied, SendFailed, TimedOut, NoBytes };

    // Creates a TCP socket and connects it to 127.0.0.1 at the port; reports "Failed to create a
    // socket" or "Failed to connect socket" and leaves no socket when that fails.
    bool Connect(SystemServices& services, uint16_t port);

    // Sends the request, waits at most waitMs for the socket to become readable and receives at
    // most `capacity` bytes once; the reply buffer keeps the first 128 characters of them.
    Outcome Exchange(std::string request, int waitMs, size_t capacity = kReplyCapacity);

    // As Exchange, reporting a failure with the messages; true when a reply arrived.
    bool Ask(SystemServices& services, std::string request, int waitMs, const ExchangeMessages& messages);

    bool Send(std::string_view text, int waitMs);  // sends without awaiting a reply
    void Close();

    int Socket() const { return socket_.Descriptor(); }  // -1 when there is none
    const std::string& Request() const { return request_; }
    const std::string& Reply() const { return reply_; }
    const std::string& Received() const { return received_; }  // every byte of the last receive
    void SetReply(std::string_view text);              // keeps at most the reply buffer's characters
    long ReplyLength() const { return replyLength_; }  // result of the last receive

private:
    sys::StreamSocket socket_;  // the TCP connection, closed when there is none
    std::string request_;       // last request text
    std::string reply_;         // last reply, cut at 128 characters and at a zero byte
    std::string received_;      // the bytes of the last receive, uncut
    long replyLength_ = 0;      // bytes of the last receive, 0 or -1
};

}  // namespace tavn
