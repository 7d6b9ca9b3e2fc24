// The one key/value lookup of terminal settings: the operator's text entries from User.ini
// (changeable at run time, written back at exit) followed by the built-in entries "1", "2", ...
// carried scrambled inside the program.
//
// User.ini holds one setting per line in the form [key]=[value]; lines that are blank, comments
// ("//", "\\", "rem ", "REM ") or lack a key pair and a value pair are skipped. Lookups match a
// stored key that begins with the requested one, without regard to case; the first match wins.
#pragma once

#include "base/ErrorModeSource.h"
#include "persist/BuiltInEntries.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

class SystemServices;

class SettingsStore final : public ErrorModeSource {
public:
    enum class Kind { BuiltIn = 0, Text = 1 };

    static constexpr size_t kMaxLineChars = 1023;   // longer lines are read in pieces of this size
    static constexpr size_t kMaxValueChars = 2047;  // the longest value Set formats
    static constexpr const char* kFileName = "User.ini";

    // Reads User.ini from the working directory, then the built-in block; becomes the source of
    // the error mode of the services for as long as it lives.
    SettingsStore(SystemServices& services, std::span<const uint8_t> builtInBlock, const BuiltInBlockFormat& format);
    ~SettingsStore() override;  // rewrites User.ini from the text entries, unless it holds that text already
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The value of the first entry of the kind whose key begins with the requested key; it also
    // becomes the current value.
    std::optional<std::string> Lookup(std::string_view key, Kind kind);
    std::optional<std::string> CurrentValue() const;  // the value of the last successful lookup

    // The first byte of a built-in entry's value: the small number the built-in entries carry.
    std::optional<int> BuiltInFirstByte(std::string_view key) const;
    std::optional<int> ErrorMode() const override;  // the built-in entry "10"

    // Replaces the first entry of exactly this key (either kind) by a text entry at the end of
    // the list holding the formatted value. False when the key is missing.
    bool Set(const char* key, const char* format, ...) __attribute__((format(printf, 3, 4)));

    size_t BuiltInCount() const;  // built-in entries read from the program
    size_t TextCount() const;     // text entries read or added

private:
    struct Entry {
        Kind kind;          // where the entry came from
        std::string key;    // User.ini key, or the built-in entry's number
        std::string value;  // text, or the built-in entry's raw bytes
    };

    void ReadUserIni();
    void WriteUserIni() const;
    const Entry* Find(std::string_view key, Kind kind) const;

    SystemServices& services_;        // working directory and error reporting
    std::string userIniPath_;         // User.ini in the working directory
    mutable std::mutex mutex_;        // lookups may come from reporting threads
    std::vector<Entry> entries_;      // text entries first, then the built-in entries
    std::optional<std::string> current_;  // value of the last successful lookup
    size_t builtInCount_ = 0;         // built-in entries announced by the program
    size_t textCount_ = 0;            // text entries read or added
};

}  // namespace tavn
