/*
 * Reads and writes the little-endian values of the persistent files, with an optional key stream
 * applied from a chosen point. ByteReader walks a borrowed buffer through Take, which checks the
 * length, copies, advances and unscrambles, and every typed read is built on it. ByteWriter
 * appends to its own vector through WriteBytes, which scrambles only the bytes just added. Both
 * carry the key position across calls, so one stream runs on from value to value.
 */
#include "base/ByteStream.h"

#include "base/Scrambler.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tavn {

ByteReader::ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

// The reader holds only a view of the key, so its bytes must outlive every later read.
void ByteReader::StartUnscrambling(std::span<const uint8_t> key, size_t position) {
    key_ = key;
    position_ = position;
}

// Fails before copying when too few bytes are left, leaving out and the offset untouched; the key
// position advances once per byte taken.
bool ByteReader::Take(size_t count, uint8_t* out) {
    if (count > Remaining()) return false;
    if (count == 0) return true;
    std::memcpy(out, bytes_.data() + offset_, count);
    offset_ += count;
    Unscramble(std::span(out, count), key_, position_);
    return true;
}

bool ByteReader::ReadU8(uint8_t& value) { return Take(1, &value); }

bool ByteReader::ReadU16(uint16_t& value) {
    uint8_t raw[2];
    if (!Take(2, raw)) return false;
    // Example: bytes 0x34 then 0x12 give 0x1234.
    value = static_cast<uint16_t>(raw[0] | raw[1] << 8);
    return true;
}

bool ByteReader::ReadU32(uint32_t& value) {
    uint8_t raw[4];
    if (!Take(4, raw)) return false;
    value = static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 | static_cast<uint32_t>(raw[2]) << 16 |
            static_cast<uint32_t>(raw[3]) << 24;
    return true;
}

bool ByteReader::ReadI32(int32_t& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool ByteReader::ReadFloat(float& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
}

bool ByteReader::ReadText(size_t length, std::string& text) {
    if (length > Remaining()) return false;
    std::string read(length, '\0');
    Take(length, reinterpret_cast<uint8_t*>(read.data()));
    text = std::move(read);
    return true;
}

// With 2 bytes left and size 4, only the first 2 bytes of the value's storage are overwritten.
void ByteReader::ReadPartial(void* value, size_t size) {
    Take(std::min(size, Remaining()), static_cast<uint8_t*>(value));
}

void ByteWriter::StartScrambling(std::span<const uint8_t> key, size_t position) {
    key_.assign(key.begin(), key.end());
    position_ = position;
}

void ByteWriter::WriteBytes(std::span<const uint8_t> data) {
    const size_t start = bytes_.size();
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    // Scrambles in place only the tail just appended, so earlier bytes are never scrambled twice.
    Scramble(std::span(bytes_).subspan(start), key_, position_);
}

void ByteWriter::WriteU8(uint8_t value) { WriteBytes(std::span(&value, 1)); }

void ByteWriter::WriteU16(uint16_t value) {
    const uint8_t raw[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    WriteBytes(raw);
}

void ByteWriter::WriteU32(uint32_t value) {
    const uint8_t raw[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    WriteBytes(raw);
}

void ByteWriter::WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }

void ByteWriter::WriteFloat(float value) { WriteU32(std::bit_cast<uint32_t>(value)); }

void ByteWriter::WriteText(const std::string& text) {
    WriteBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace tavn
