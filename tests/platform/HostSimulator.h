// Test helper: wyndale-hostsim started as a child process in the current folder, driven through
// its standard input and output (one local socket pair, so a write never raises SIGPIPE), and always ended (asked to
// quit, killed if it does not) when the helper goes. The child also ends by itself when the test process dies. Every
// wait is bounded.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavn::test {

class HostSimulator {
public:
    static constexpr int kAnswerWaitMs = 10000;  // for "ready" and for each command's answer
    static constexpr int kExitWaitMs = 5000;     // for the process to end after "quit"

    // Starts the simulator with the arguments, a new ledger file in the current folder and no echo.
    explicit HostSimulator(const std::vector<std::string>& arguments,
                           const std::string& ledger = std::filesystem::absolute("hostsim-ledger.txt").string())
        : ledger_(ledger) {
        std::error_code ignored;
        std::filesystem::remove(ledger, ignored);
        std::vector<std::string> words{WYNDALE_RUN_DIR "/wyndale-hostsim", "--quiet", "--ledger", ledger};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(ends[1], STDIN_FILENO);
            ::dup2(ends[1], STDOUT_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(ends[1]);
        channel_ = ends[0];
        ready_ = pid_ > 0 && ReadLine().starts_with("ready");
    }

    ~HostSimulator() { Stop(); }
    HostSimulator(const HostSimulator&) = delete;
    HostSimulator& operator=(const HostSimulator&) = delete;

    bool Ready() const { return ready_; }  // it printed "ready": it listens

    // Sends one control command and returns the answer line ("" when none came in time).
    std::string Command(const std::string& line) {
        const std::string text = line + "\n";
        if (::send(channel_, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) return "";
        return ReadLine();
    }

    // Asks it to quit and waits until its output ends; kills it when that takes too long.
    void Stop() {
        if (pid_ <= 0) return;
        Command("quit");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitWaitMs);
        bool ended = false;
        while (!ended) {
            const auto left = MillisecondsUntil(deadline);
            pollfd entry{channel_, POLLIN, 0};
            if (left <= 0 || ::poll(&entry, 1, left) <= 0) break;
            ended = ReadSome() == 0;
        }
        if (!ended) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        ::close(channel_);
        channel_ = -1;
    }

    std::vector<std::string> LedgerLines() const {
        std::vector<std::string> lines;
        std::ifstream file(ledger_);
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

    // The requests received so far, escaped as the ledger shows them ("CGET\r\n").
    std::vector<std::string> Requests() const {
        std::vector<std::string> requests;
        for (const std::string& line : LedgerLines()) {
            if (line.starts_with("request ")) requests.push_back(line.substr(8));
        }
        return requests;
    }

private:
    static int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
        const auto left = deadline - std::chrono::steady_clock::now();
        return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }

    // Reads from the child's output; the byte count, 0 at its end.
    ssize_t ReadSome() {
        char buffer[512];
        const ssize_t received = ::read(channel_, buffer, sizeof buffer);
        if (received > 0) pending_.append(buffer, static_cast<size_t>(received));
        return received;
    }

    std::string ReadLine() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
        while (pending_.find('\n') == std::string::npos) {
            const int left = MillisecondsUntil(deadline);
            pollfd entry{channel_, POLLIN, 0};
            if (left <= 0 || ::poll(&entry, 1, left) <= 0 || ReadSome() <= 0) return "";
        }
        const size_t end = pending_.find('\n');
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
    }

    std::string ledger_;   // the ledger file
    pid_t pid_ = -1;       // the child, -1 once it has ended
    int channel_ = -1;     // its standard input and output
    std::string pending_;  // output read and not yet taken as a line
    bool ready_ = false;   // it printed "ready"
};

}  // namespace tavn::test
