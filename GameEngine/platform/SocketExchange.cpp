/*
 * Carries one request and one reply over the loopback TCP socket. Connect opens the socket.
 * Exchange drains stale bytes, sends, waits once for the socket to become readable and receives
 * once. Ask turns each failed Outcome into a report built from the caller's messages. The last
 * request, the raw bytes and the cut reply buffer stay readable afterwards.
 */
#include "platform/SocketExchange.h"

#include "base/SystemServices.h"
#include "platform/PlatformLinkState.h"

#include <vector>

namespace tavn {
namespace {

constexpr long kNoReceive = -1;  // the receive result when nothing could be received

}  // namespace

bool SocketExchange::Connect(SystemServices& services, uint16_t port) {
    if (!socket_.OpenTcp()) {
        ReportLinkError(services, "Failed to create a socket");
        return false;
    }
    if (!socket_.ConnectLoopback(port)) {
        socket_.Close();
        ReportLinkError(services, "Failed to connect socket");
        return false;
    }
    return true;
}

SocketExchange::Outcome SocketExchange::Exchange(std::string request, int waitMs, size_t capacity) {
    // Draining first discards whatever an earlier reply left unread, so a late answer is not taken
    // for this one.
    socket_.Drain();
    request_ = std::move(request);
    if (!socket_.Send(request_, waitMs)) return Outcome::SendFailed;
    switch (socket_.WaitReadable(waitMs)) {
        // A failed wait sets the length to -1, so a later noBytes report shows -1 and not the
        // length of an earlier receive.
        case sys::StreamSocket::Wait::TimedOut: replyLength_ = kNoReceive; return Outcome::TimedOut;
        case sys::StreamSocket::Wait::Failed: replyLength_ = kNoReceive; return Outcome::NoBytes;
        case sys::StreamSocket::Wait::Readable: break;
    }
    std::vector<char> area(capacity);
    replyLength_ = socket_.ReceiveOnce(area.data(), area.size());
    // received_ is emptied before the length check, but reply_ is set only on success, so after a
    // failed receive it still holds the previous reply.
    received_.clear();
    if (replyLength_ <= 0) return Outcome::NoBytes;
    received_.assign(area.data(), static_cast<size_t>(replyLength_));
    SetReply(received_);
    return Outcome::Replied;
}

bool SocketExchange::Ask(SystemServices& services, std::string request, int waitMs, const ExchangeMessages& messages) {
    switch (Exchange(std::move(request), waitMs)) {
        case Outcome::Replied: return true;
        case Outcome::SendFailed:
            if (messages.sendFailed != nullptr) ReportLinkError(services, messages.sendFailed);
            return false;
        case Outcome::TimedOut:
            if (messages.timedOut != nullptr) {
                ReportLinkError(services, FormatWithValue(messages.timedOut, request_.c_str()));
                return false;
            }
            // With no time-out message, a time-out is reported through noBytes, whose %d then
            // shows -1.
            break;
        case Outcome::NoBytes: break;
    }
    ReportLinkError(services, FormatWithValue(messages.noBytes, static_cast<int>(replyLength_)));
    return false;
}

bool SocketExchange::Send(std::string_view text, int waitMs) {
    socket_.Drain();
    request_ = text;
    return socket_.Send(text, waitMs);
}

void SocketExchange::Close() { socket_.Close(); }

void SocketExchange::SetReply(std::string_view text) {
    // The text is cut at the first zero byte and then at 128 characters; when there is no zero
    // byte, find returns npos and substr keeps everything.
    text = text.substr(0, text.find('\0'));
    reply_ = text.substr(0, kReplyCapacity);
}

}  // namespace tavn
