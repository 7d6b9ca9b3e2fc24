/*
 * Runs the host in one thread. Start opens the game listener (a loopback TCP port, or a local
 * socket for shell and library), an optional control socket and a signal descriptor, and adds
 * standard input as a control connection answered on standard output; Run then polls all of them.
 * Bytes read on each connection are cut into lines: game lines go through the protocol host and
 * the fault plan, and control lines go through the control commands. Delayed replies wait in
 * pending_ with a due time that sets the poll timeout, and "settle" answers are held until that
 * queue is empty. The destructor closes the descriptors and removes every file listed in
 * madeFiles_.
 */
#include "Simulator.h"

#include "ItboxHost.h"
#include "LibraryHost.h"
#include "OpenHost.h"
#include "ShellHost.h"
#include "TextCodec.h"
#include "WordsHost.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hostsim {
namespace {

// Example: 4095 buffered bytes plus a 1024-byte read make 5119 bytes with no line end, all handed
// on as one line, so a taken line can exceed this limit by up to one read.
constexpr size_t kMaxLine = 4096;  // a longer line without a line end is taken as it is
constexpr int kBacklog = 8;

// Itbox and Words hosts get only the accounts; the others also read the settings. A value outside
// the listed kinds gives nullptr.
std::unique_ptr<HostProtocol> MakeHost(ProtocolKind protocol, HostAccounts& accounts, HostSettings& settings) {
    switch (protocol) {
        case ProtocolKind::Itbox: return std::make_unique<ItboxHost>(accounts);
        case ProtocolKind::Open: return std::make_unique<OpenHost>(accounts, settings);
        case ProtocolKind::Words: return std::make_unique<WordsHost>(accounts);
        case ProtocolKind::Shell: return std::make_unique<ShellHost>(accounts, settings);
        case ProtocolKind::Library: return std::make_unique<LibraryHost>(accounts, settings);
    }
    return nullptr;
}

// Accepts only loopback clients. SO_REUSEADDR lets a restarted simulator bind while old
// connections on the port linger. On failure the caller reads errno for the reason.
int ListenTcp(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, kBacklog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Listens on a local socket at the path; a stale socket file left there is replaced, a live one
// is not.
int ListenLocal(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zero-filled address keeps a terminating zero byte, so the path must be shorter than
    // sun_path; an empty path is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const auto* generic = reinterpret_cast<const sockaddr*>(&address);
    // A successful connect means another process is serving on this path, and that path is left
    // alone.
    if (::connect(fd, generic, sizeof address) == 0) {
        ::close(fd);
        return -1;
    }
    ::close(fd);
    ::unlink(path.c_str());
    // The unlink just above removed a stale file that would otherwise make bind fail; when nothing
    // was there, its failure does no harm.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return -1;
    if (::bind(listener, generic, sizeof address) != 0 || ::listen(listener, kBacklog) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

// The signals must be blocked before signalfd reads them, or their default action would end the
// process first. Run treats a readable descriptor as a request to stop, and a -1 result is simply
// left out of the poll.
int SignalDescriptor() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    return ::signalfd(-1, &signals, SFD_CLOEXEC);
}

// Standard output may be a pipe or terminal rather than a socket, so ENOTSOCK from send falls back
// to write. Partial writes advance and loop, and EINTR retries; any other error or a zero-byte
// write drops the rest unreported.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        const ssize_t result = written < 0 && errno == ENOTSOCK ? ::write(fd, bytes.data(), bytes.size()) : written;
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(result));
    }
}

}  // namespace

// Initialisation follows the declaration order in Simulator.h. options_ is moved in first and read
// by the rest, ledger_ comes before the accounts that hold it, and commands_ needs the *host_
// built just before it.
Simulator::Simulator(SimulatorOptions options)
    : options_(std::move(options)),
      ledger_(options_.ledger, !options_.quiet),
      accounts_(ledger_, options_.credit, options_.bank),
      host_(MakeHost(options_.protocol, accounts_, options_.settings)),
      commands_(accounts_, options_.settings, faults_, *host_, options_.protocol) {}

// Descriptors 0 to 2 are left open, because the standard-input connection uses them.
Simulator::~Simulator() {
    for (const auto& [id, connection] : connections_) {
        if (connection.fd > STDERR_FILENO) ::close(connection.fd);
    }
    for (const int fd : {gameListener_, controlListener_, signalFd_}) {
        if (fd >= 0) ::close(fd);
    }
    for (const std::string& file : madeFiles_) ::unlink(file.c_str());
}

bool Simulator::Start(std::string& error) {
    ::signal(SIGPIPE, SIG_IGN);
    if (!ledger_.Opened()) {
        error = "cannot open the ledger " + options_.ledger;
        return false;
    }
    signalFd_ = SignalDescriptor();
    if (!ListenOnGamePort(error)) return false;
    if (!options_.control.empty()) {
        controlListener_ = ListenLocal(options_.control);
        if (controlListener_ < 0) {
            error = "cannot listen for control commands on " + options_.control;
            return false;
        }
        // Recorded only after listening succeeds, so a live socket of another process that
        // ListenLocal refused is never unlinked here.
        madeFiles_.push_back(options_.control);
    }
    // Standard input becomes a control connection whose replies go to standard output; its end of
    // input closes only that connection, not the loop.
    Add(STDIN_FILENO, STDOUT_FILENO, Peer::Control);
    return true;
}

bool Simulator::ListenOnGamePort(std::string& error) {
    // Port 0 in the protocol table marks the protocols served on a local socket instead of TCP.
    if (const uint16_t port = ProtocolPort(options_.protocol); port != 0) {
        gameListener_ = ListenTcp(port);
        if (gameListener_ < 0) {
            error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        }
        return gameListener_ >= 0;
    }
    const bool shell = options_.protocol == ProtocolKind::Shell;
    const std::string path = shell ? options_.registry + "/" + ShellHost::kProgramId + ".sock" : options_.librarySocket;
    // The result is ignored: an existing folder is fine, and any other failure shows up when
    // listening.
    if (shell) ::mkdir(options_.registry.c_str(), 0700);
    gameListener_ = ListenLocal(path);
    if (gameListener_ < 0) {
        error = "cannot listen on " + path + " (in use, or the folder is missing)";
        return false;
    }
    // Recorded before Register, so the socket is removed even if registration fails.
    madeFiles_.push_back(path);
    return !shell || Register(error);
}

// Writes the registration file (the socket path) beside the socket, by renaming a complete file.
bool Simulator::Register(std::string& error) {
    const std::string socketPath = options_.registry + "/" + ShellHost::kProgramId + ".sock";
    const std::string file = options_.registry + "/" + ShellHost::kProgramId;
    const std::string temporary = file + ".new";
    // The file holds one line, e.g. <registry>/ClientShell.ClientShellInterface3.sock followed by
    // a line end.
    const std::string text = socketPath + "\n";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    // Rename replaces any existing file in one step, so a reader sees either the old text or the
    // whole new one; a short write counts as failure.
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        error = "cannot write the registration " + file;
        return false;
    }
    madeFiles_.push_back(file);
    return true;
}

// Ids start at 1 and are never reused. Run marks listener entries with 0, and a queued reply or
// settle waiter for a closed connection finds nothing in Send.
uint64_t Simulator::Add(int fd, int outFd, Peer peer) {
    const uint64_t id = nextId_++;
    connections_[id] = Connection{fd, outFd, peer, {}};
    return id;
}

void Simulator::Accept(int listener, Peer peer) {
    // A failed accept is ignored; the listener is polled again on the next pass.
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) Add(fd, fd, peer);
}

void Simulator::Close(uint64_t id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    if (found->second.fd > STDERR_FILENO) ::close(found->second.fd);
    connections_.erase(found);
}

void Simulator::Send(uint64_t id, const std::string& bytes) {
    const auto found = connections_.find(id);
    // Bytes for a connection that is already closed are dropped.
    if (found != connections_.end()) WriteAll(found->second.outFd, bytes);
}

void Simulator::Read(uint64_t id) {
    char buffer[1024];
    // One read of at most 1024 bytes per readable event. A zero read (end of input) or an error
    // closes the connection, while EINTR just waits for the next poll.
    const ssize_t received = ::read(connections_.at(id).fd, buffer, sizeof buffer);
    if (received < 0 && errno == EINTR) return;
    if (received <= 0) {
        Close(id);
        return;
    }
    connections_.at(id).input.append(buffer, static_cast<size_t>(received));
    TakeLines(id);
}

void Simulator::TakeLines(uint64_t id) {
    for (;;) {
        // Looked up afresh each pass, because handling a line can close this connection (the Close
        // fault) and erase its entry.
        const auto found = connections_.find(id);
        if (found == connections_.end()) return;
        std::string& input = found->second.input;
        size_t end = input.find('\n');
        if (end == std::string::npos && input.size() < kMaxLine) return;
        // A line keeps its line end; e.g. input "A\nB" hands on "A\n" and keeps "B" until more
        // arrives.
        end = end == std::string::npos ? input.size() : end + 1;
        const std::string line = input.substr(0, end);
        input.erase(0, end);
        if (found->second.peer == Peer::Game) {
            HandleGameLine(id, line);
        } else {
            HandleControlLine(id, line);
        }
    }
}

void Simulator::HandleGameLine(uint64_t id, const std::string& line) {
    // The ledger gets the raw line, line end included.
    ledger_.Request(line);
    std::string_view request = line;
    while (!request.empty() && (request.back() == '\n' || request.back() == '\r')) request.remove_suffix(1);
    // Every trailing CR and LF has been stripped before the host sees the request.
    const auto reply = host_->Answer(request);
    // A request the host does not answer consumes no fault, so faults apply only to replies.
    if (!reply) return;
    const auto fault = faults_.Next();
    if (!fault) {
        Send(id, *reply);
        return;
    }
    const auto later = [&](int ms, std::string bytes) {
        pending_.push_back({Clock::now() + std::chrono::milliseconds(ms), id, std::move(bytes)});
    };
    switch (fault->kind) {
        case Fault::Kind::Drop: break;
        case Fault::Kind::Delay: later(fault->ms, *reply); break;
        case Fault::Kind::Replace: Send(id, fault->text); break;
        case Fault::Kind::Close: Close(id); break;
        // Example: a 9-byte reply with at 3 sends 3 bytes now and the other 6 after ms. When at is
        // at or past the reply's size, the whole reply goes now and nothing is queued.
        case Fault::Kind::Split:
            Send(id, reply->substr(0, fault->at));
            if (fault->at < reply->size()) later(fault->ms, reply->substr(fault->at));
            break;
    }
}

void Simulator::HandleControlLine(uint64_t id, const std::string& line) {
    std::string_view command = line;
    while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.remove_suffix(1);
    // Blank lines get no answer.
    if (command.empty()) return;
    const ControlResult result = commands_.Execute(command);
    // A settle command while replies are still queued is answered later by AnswerSettled, and its
    // own reply text is not sent.
    if (result.settle && !pending_.empty()) {
        settleWaiters_.push_back(id);
        return;
    }
    Send(id, result.reply + "\n");
    // Set after sending, so the answer to quit goes out before the loop ends.
    if (result.quit) stopping_ = true;
}

void Simulator::SendDueReplies() {
    const auto now = Clock::now();
    // Stable, so replies with equal due times go out in the order they were queued.
    std::stable_sort(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    while (!pending_.empty() && pending_.front().due <= now) {
        const PendingSend send = pending_.front();
        pending_.erase(pending_.begin());
        Send(send.connection, send.bytes);
    }
}

void Simulator::AnswerSettled() {
    if (!pending_.empty()) return;
    // Run calls this after SendDueReplies, so "ok" follows the last delayed bytes; waiters that
    // have since closed get nothing.
    for (const uint64_t id : settleWaiters_) Send(id, "ok\n");
    settleWaiters_.clear();
}

int Simulator::MillisecondsToNextDue() const {
    // -1 makes poll wait with no timeout.
    if (pending_.empty()) return -1;
    auto next = pending_.front().due;
    // Scanned rather than taken from the front, because entries appended since the last sort may
    // be due sooner.
    for (const PendingSend& send : pending_) next = std::min(next, send.due);
    // Rounded up, so 2.3 ms left waits 3 ms and poll does not wake just before the due time and
    // spin; a time already past gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Requests the game sent just before the end still reach the ledger.
void Simulator::ReadWhatIsLeft() {
    // Ids are copied first because Read can close a connection and erase it from the map.
    std::vector<uint64_t> games;
    for (const auto& [id, connection] : connections_) {
        if (connection.peer == Peer::Game) games.push_back(id);
    }
    for (const uint64_t id : games) {
        // A zero timeout reads only bytes that have already arrived. The loop stops when none are
        // left or the connection has closed, and these lines are answered as usual.
        pollfd entry{connections_.at(id).fd, POLLIN, 0};
        while (connections_.contains(id) && ::poll(&entry, 1, 0) > 0) Read(id);
    }
}

int Simulator::Run() {
    // Scripts can wait for this line; it is flushed because standard output may be a pipe.
    std::printf("ready protocol=%s credit=%lld bank=%lld\n", ProtocolName(options_.protocol),
                static_cast<long long>(accounts_.Credit()), static_cast<long long>(accounts_.Bank()));
    std::fflush(stdout);
    while (!stopping_) {
        // The poll set is rebuilt each pass, since connections come and go.
        std::vector<pollfd> entries;
        std::vector<uint64_t> ids;  // 0 for the listeners and the signal descriptor
        const auto watch = [&](int fd, uint64_t id) {
            entries.push_back({fd, POLLIN, 0});
            ids.push_back(id);
        };
        for (const int fd : {signalFd_, gameListener_, controlListener_}) {
            if (fd >= 0) watch(fd, 0);
        }
        for (const auto& [id, connection] : connections_) watch(connection.fd, id);
        // The timeout is the next queued reply's due time. A poll error other than EINTR ends Run
        // with 1 and skips ReadWhatIsLeft.
        if (::poll(entries.data(), entries.size(), MillisecondsToNextDue()) < 0 && errno != EINTR) return 1;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Hang-up and error events count too; Read then gets end of input or an error and
            // closes the connection.
            if (entries[i].revents == 0) continue;
            if (entries[i].fd == signalFd_ && ids[i] == 0) {
                stopping_ = true;
            } else if (entries[i].fd == gameListener_ && ids[i] == 0) {
                Accept(gameListener_, Peer::Game);
            } else if (entries[i].fd == controlListener_ && ids[i] == 0) {
                Accept(controlListener_, Peer::Control);
            } else if (connections_.contains(ids[i])) {
                Read(ids[i]);
            }
        }
        SendDueReplies();
        AnswerSettled();
    }
    // Runs after a quit or a signal, so the game's last requests are still logged and answered.
    ReadWhatIsLeft();
    return 0;
}

}  // namespace hostsim
