// The registry on this host: named text values kept in one key/value text file of the game's own
// folder. Nothing is ever written outside that file.
//
// A value is addressed by a root key ("HKEY_LOCAL_MACHINE", ...) and one text holding the key path
// and the value name separated by backslashes; the last backslash divides path and name. Keys and
// names compare without regard to case. The file holds one line per value: the full name, a tab,
// the value type as a number, a tab, and the value with backslash, tab, CR and LF escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavn::sys {

class Registry {
public:
    static constexpr uint32_t kText = 1;           // a plain text value
    static constexpr uint32_t kExpandText = 2;     // a text value with variables to expand
    static constexpr size_t kQueryBufferSize = 260;  // a query reads values shorter than this

    explicit Registry(std::string filePath);

    // Deletes the value; true when the store could be opened (whether or not the value existed).
    bool DeleteValue(std::string_view root, std::string_view keyAndValue);

    // Reads the value. With no caller text, or an empty one (which then receives the value), any
    // readable value gives true; otherwise true only when the value is text equal to the caller's.
    bool QueryValue(std::string_view root, std::string_view keyAndValue, std::string* callerText, uint32_t type);

    // Writes the text as a value of the given type; true when written.
    bool SetValue(std::string_view root, std::string_view keyAndValue, std::string_view text, uint32_t type);

private:
    std::string filePath_;  // the store's file
};

}  // namespace tavn::sys
