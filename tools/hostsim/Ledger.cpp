#include "Ledger.h"

#include "TextCodec.h"

#include <fcntl.h>
#include <unistd.h>

namespace hostsim {
namespace {

// Writes the whole text to the descriptor.
void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0) return;
        text.remove_prefix(static_cast<size_t>(written));
    }
}

}  // namespace

Ledger::Ledger(const std::string& path, bool echo) : path_(path), echo_(echo) {
    if (!path_.empty()) fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

Ledger::~Ledger() {
    if (fd_ >= 0) ::close(fd_);
}

void Ledger::Request(std::string_view bytes) { Line("request " + Escape(bytes)); }

void Ledger::Change(const char* account, int64_t before, int64_t after) {
    Line(std::string(account) + " " + std::to_string(before) + " -> " + std::to_string(after));
}

// One write per line, so that a reader never sees half of one.
void Ledger::Line(const std::string& text) {
    const std::string line = text + "\n";
    if (fd_ >= 0) WriteAll(fd_, line);
    if (echo_) WriteAll(STDERR_FILENO, line);
}

}  // namespace hostsim
