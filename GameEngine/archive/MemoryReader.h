// The memory reader: extracts one named member of an archive ("archive::member") into a buffer for
// the program's own text parsing, with a cursor and two scanning helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

class MemoryReader {
public:
    // Extracts the member named after "::" from the archive named before it (a ".fsp" or ".rar"
    // archive through the RAR library, a ".zip" archive through the zip reader) with the password.
    // True with the cursor at the start; false, and no buffer, when it cannot be had.
    bool ExtractMember(std::string_view name, const std::string& password);

    bool HasBuffer() const { return loaded_; }
    std::span<const uint8_t> Buffer() const { return bytes_; }  // the whole member
    size_t Size() const { return bytes_.size(); }
    size_t Cursor() const { return cursor_; }                   // offset of the next byte to scan
    std::span<const uint8_t> Rest() const { return std::span(bytes_).subspan(cursor_); }

    // Occurrences of the byte in the whole buffer.
    size_t CountByte(uint8_t value) const;
    // Moves the cursor past count occurrences of the byte, or to the end; the occurrences passed.
    size_t SkipPast(size_t count, uint8_t value);

private:
    std::vector<uint8_t> bytes_;  // the extracted member
    size_t cursor_ = 0;           // scanning position
    bool loaded_ = false;         // a member was extracted
};

}  // namespace tavn
