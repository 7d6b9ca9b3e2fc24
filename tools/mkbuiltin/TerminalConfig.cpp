/*
 * Reads a key = value settings file into a TerminalConfig and checks every required setting.
 * ReadTerminalConfig first gathers each non-comment line into a map of trimmed names and values.
 * CheckText then takes the five fixed-length texts, and ReadEntries turns each name in kEntryNames
 * into a one-byte entry, in that order. The first check that fails leaves its reason in error, and
 * no config is returned.
 */
#include "TerminalConfig.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace wyndale::tools {
namespace {

std::string TrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    // Trims only spaces, tabs and carriage returns at both ends, so a file with CRLF line endings
    // reads the same as one with LF endings.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsPrintableWithoutSpaces(const std::string& text) {
    // Accepts only 0x21..0x7E; bytes at or above 0x80 fail whether char is signed (they compare
    // below ' ') or unsigned (they are not below 127).
    return std::ranges::all_of(text, [](char c) { return c > ' ' && c < 127; });
}

bool IsPrintable(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return c >= ' ' && c < 127; });
}

bool CheckText(const std::map<std::string, std::string>& values, const std::string& name, size_t length,
               bool spacesAllowed, std::string& out, std::string& error) {
    const auto found = values.find(name);
    if (found == values.end()) {
        error = name + " is missing";
        return false;
    }
    out = found->second;
    // The length must match exactly: a 100-character archive password fails against
    // kArchivePasswordLength of 101.
    if (out.size() != length || !(spacesAllowed ? IsPrintable(out) : IsPrintableWithoutSpaces(out))) {
        error = name + " must be " + std::to_string(length) + " printable characters" +
                (spacesAllowed ? "" : " without spaces");
        return false;
    }
    return true;
}

bool ReadEntries(const std::map<std::string, std::string>& values, std::vector<std::string>& entries,
                 std::string& error) {
    for (const std::string& name : kEntryNames) {
        const auto found = values.find(name);
        if (found == values.end()) {
            error = name + " is missing";
            return false;
        }
        // Everything from the first '#' on is an inline comment, so a value of "1 # on" is read as
        // "1".
        const std::string number = TrimSpaces(found->second.substr(0, found->second.find('#')));
        size_t used = 0;
        int value = -1;
        try {
            // stoi skips leading whitespace itself, and used counts the characters it consumed so
            // that trailing text such as "1x" is rejected below; a throw (no digits, or out of int
            // range) sets used to 0, which is also rejected.
            value = std::stoi(number, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != number.size() || number.empty() || value < 0 || value > 255) {
            error = name + " must be a number from 0 to 255";
            return false;
        }
        // Each entry is a one-character string holding the byte, so 255 is stored as the char with
        // that bit pattern.
        entries.emplace_back(1, static_cast<char>(value));
    }
    return true;
}

}  // namespace

// The position in this list is the entry number, so inserting a name renumbers every entry after
// it.
const std::vector<std::string> kEntryNames = {
    "video_driver",           "screen_size",        "colour_depth",       "fullscreen",
    "reserved_5",             "reserved_6",         "lock_payout_percentage", "lock_price_of_play",
    "lock_maximum_prize",     "error_mode",         "platform_protocol",
};

std::optional<TerminalConfig> ReadTerminalConfig(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(file, line)) {
        const std::string trimmed = TrimSpaces(line);
        // Blank lines and lines that begin with '#' are skipped; any other line must contain '='.
        if (trimmed.empty() || trimmed.front() == '#') continue;
        const size_t equals = trimmed.find('=');
        if (equals == std::string::npos) {
            error = "not a setting: " + trimmed;
            return std::nullopt;
        }
        // A name given twice keeps its last value. Values here keep any '#' text, which only
        // ReadEntries strips, so in a checked text a '#' counts as a character.
        values[TrimSpaces(trimmed.substr(0, equals))] = TrimSpaces(trimmed.substr(equals + 1));
    }

    TerminalConfig config;
    using Format = tavn::BuiltInBlockFormat;
    // The checks run in this order and stop at the first failure, so error names only the first
    // missing or bad setting.
    if (!CheckText(values, "start_marker", Format::kStartMarkerLength, false, config.block.startMarker, error) ||
        !CheckText(values, "end_marker", Format::kEndMarkerLength, false, config.block.endMarker, error) ||
        !CheckText(values, "scramble_key", Format::kScrambleKeyLength, false, config.block.scrambleKey, error) ||
        !CheckText(values, "archive_password", TerminalConfig::kArchivePasswordLength, false,
                   config.archivePassword, error) ||
        !CheckText(values, "journal_check_text", TerminalConfig::kJournalCheckTextLength, true,
                   config.journalCheckText, error) ||
        !ReadEntries(values, config.entries, error)) {
        return std::nullopt;
    }
    return config;
}

}  // namespace wyndale::tools
