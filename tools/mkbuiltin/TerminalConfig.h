// The terminal build configuration (config/terminal.conf): the built-in entries, the block's
// markers and scrambling key, the archive password and the journal check text. Read by the
// built-in block maker and by the media kit, which makes archives with the same password.
#pragma once

#include "persist/BuiltInEntries.h"

#include <optional>
#include <string>
#include <vector>

namespace wyndale::tools {

struct TerminalConfig {
    static constexpr size_t kArchivePasswordLength = 101;
    static constexpr size_t kJournalCheckTextLength = 68;

    tavn::BuiltInBlockFormat block;       // markers and scrambling key
    std::vector<std::string> entries;    // values of entries "1", "2", ... (one byte each)
    std::string archivePassword;         // the media archives' password
    std::string journalCheckText;        // head of Journal.dat
};

// The entry names in entry order: entry i + 1 is named kEntryNames[i].
extern const std::vector<std::string> kEntryNames;

// Reads and checks the file; on failure, nothing, with the reason in error.
std::optional<TerminalConfig> ReadTerminalConfig(const std::string& path, std::string& error);

}  // namespace wyndale::tools
