/*
 * Implements the bounds-checked reads; the fixed-size reads fail without moving the offset when
 * too few bytes remain.
 */
#include "sys/rar/RarFieldReader.h"

#include "sys/rar/RarFormat.h"

#include <cstring>

namespace tavn::sys::rar {

bool RarFieldReader::ReadVint(uint64_t& value) {
    uint64_t result = 0;
    // Example: bytes 0x96 0x01 give 0x16 plus 1 shifted left by 7, that is 150.
    for (size_t index = 0; index < kMaxVintBytes && offset_ < bytes_.size(); ++index) {
        const uint8_t byte = bytes_[offset_++];
        const uint64_t bits = byte & 0x7F;
        const unsigned shift = static_cast<unsigned>(index * 7);
        // The tenth byte sits at shift 63, where only its lowest bit still fits in 64 bits.
        if (shift == 63 && bits > 1) return false;  // beyond 64 bits
        result |= bits << shift;
        if ((byte & 0x80) == 0) {
            value = result;
            return true;
        }
    }
    // The vint was cut short, or ten bytes all had the high bit set; the offset has already moved
    // past the bytes read.
    return false;
}

bool RarFieldReader::ReadU8(uint8_t& value) {
    if (Remaining() < 1) return false;
    value = bytes_[offset_++];
    return true;
}

bool RarFieldReader::ReadU32(uint32_t& value) {
    if (Remaining() < 4) return false;
    value = 0;
    for (int index = 0; index < 4; ++index) value |= static_cast<uint32_t>(bytes_[offset_ + index]) << (8 * index);
    offset_ += 4;
    return true;
}

bool RarFieldReader::ReadBytes(std::span<uint8_t> out) {
    if (Remaining() < out.size()) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset_, out.size());
    offset_ += out.size();
    return true;
}

bool RarFieldReader::Take(size_t count, std::span<const uint8_t>& out) {
    if (Remaining() < count) return false;
    out = bytes_.subspan(offset_, count);
    offset_ += count;
    return true;
}

}  // namespace tavn::sys::rar
