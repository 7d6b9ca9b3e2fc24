// Little-endian reading and writing of the persistent files, with the key stream switched on
// from a chosen point. The reader never trusts the file: every read is checked against what is
// left, so a damaged count or length can neither overrun the buffer nor allocate absurdly.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavn {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes);

    // From here on every byte read is unscrambled with the key, starting at the position.
    void StartUnscrambling(std::span<const uint8_t> key, size_t position);

    bool ReadU8(uint8_t& value);    // false at the end; value unchanged
    bool ReadU16(uint16_t& value);  // false when fewer than 2 bytes are left
    bool ReadU32(uint32_t& value);  // false when fewer than 4 bytes are left
    bool ReadI32(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadText(size_t length, std::string& text);  // false when fewer than length bytes are left

    // Reads up to size bytes into the low bytes of a little-endian value, as a short read does:
    // the bytes the file no longer has keep their old values.
    void ReadPartial(void* value, size_t size);

    size_t Remaining() const { return bytes_.size() - offset_; }

private:
    bool Take(size_t count, uint8_t* out);

    std::span<const uint8_t> bytes_;  // the whole file
    size_t offset_ = 0;               // next byte to read
    std::span<const uint8_t> key_;    // key stream; empty while reading plain bytes
    size_t position_ = 0;             // position in the key stream
};

class ByteWriter {
public:
    // From here on every byte written is scrambled with the key, starting at the position.
    void StartScrambling(std::span<const uint8_t> key, size_t position);

    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value);
    void WriteFloat(float value);
    void WriteBytes(std::span<const uint8_t> data);
    void WriteText(const std::string& text);  // the characters, no terminator

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;    // everything written
    std::vector<uint8_t> key_;      // key stream; empty while writing plain bytes
    size_t position_ = 0;           // position in the key stream
};

}  // namespace tavn
