// The ledger: one line per request the simulator received and per change of the credit or the
// bank, appended to a file as it happens (and echoed to standard error unless quiet), so that
// tests and operators can see what the game asked and what it was paid.
//
// Lines: "request <bytes escaped>", "credit <before> -> <after>", "bank <before> -> <after>".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hostsim {

class Ledger {
public:
    Ledger(const std::string& path, bool echo);  // no path: no file
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    bool Opened() const { return path_.empty() || fd_ >= 0; }  // false when the file would not open

    void Request(std::string_view bytes);
    void Change(const char* account, int64_t before, int64_t after);

private:
    void Line(const std::string& text);

    std::string path_;  // the ledger file, empty for none
    int fd_ = -1;       // the file, opened for appending
    bool echo_;         // also write each line to standard error
};

}  // namespace hostsim
