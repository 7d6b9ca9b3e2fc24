// The built-in entries block carried inside the program: a start marker of 70 characters, one
// skipped byte, the entry count N, N entries each made of a 16-bit little-endian length and that
// many scrambled value bytes, and an end marker of 30 characters. The key stream runs on from one
// entry to the next. The tool that makes the block and the settings store that reads it share
// this one definition of the format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavn {

struct BuiltInBlockFormat {
    static constexpr size_t kStartMarkerLength = 70;
    static constexpr size_t kEndMarkerLength = 30;
    static constexpr size_t kScrambleKeyLength = 11;

    std::string startMarker;  // kStartMarkerLength printable characters
    std::string endMarker;    // kEndMarkerLength printable characters
    std::string scrambleKey;  // kScrambleKeyLength characters
};

class BuiltInEntries {
public:
    static constexpr size_t kMaxEntries = 255;    // the count is one byte
    static constexpr size_t kMaxValueBytes = 0xFFFF;  // the length is 16 bits

    // The values of entries "1", "2", ... in order, unscrambled. Empty when the block does not
    // begin with the start marker; reading stops after N entries, at the end marker, or where the
    // block runs out.
    static std::vector<std::string> Decode(std::span<const uint8_t> block, const BuiltInBlockFormat& format);

    // The block holding the values (at most kMaxEntries, each at most kMaxValueBytes long).
    static std::vector<uint8_t> Encode(const std::vector<std::string>& values, const BuiltInBlockFormat& format);
};

}  // namespace tavn
