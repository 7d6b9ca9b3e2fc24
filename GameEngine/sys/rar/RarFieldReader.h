// Reads the fields of one RAR 5 header from its bytes: vints, fixed-size little-endian numbers and
// byte runs. Every read is checked against what is left, so a damaged header can neither overrun
// its bytes nor yield a value that overflows 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavn::sys::rar {

class RarFieldReader {
public:
    explicit RarFieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool ReadVint(uint64_t& value);                 // false when cut short or longer than 64 bits
    bool ReadU8(uint8_t& value);                    // false at the end
    bool ReadU32(uint32_t& value);                  // false when fewer than 4 bytes are left
    bool ReadBytes(std::span<uint8_t> out);         // false when fewer bytes are left than out holds
    bool Take(size_t count, std::span<const uint8_t>& out);  // the next count bytes, in place
    size_t Remaining() const { return bytes_.size() - offset_; }
    size_t Offset() const { return offset_; }

private:
    std::span<const uint8_t> bytes_;  // the header's bytes
    size_t offset_ = 0;               // next byte to read
};

}  // namespace tavn::sys::rar
