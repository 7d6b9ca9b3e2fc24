// The key that GameSettings.dat and Journal.dat carry at their head: a start position P and a key
// length L (32 to 255), both 32-bit and plain, then the L key bytes. Everything after the key is
// scrambled with it, the key stream starting at position P. Each save draws a new key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavn {

class ByteReader;
class ByteWriter;
class SystemServices;

struct FileKey {
    static constexpr uint32_t kMinLength = 32;    // shortest key
    static constexpr uint32_t kLengthSpan = 224;  // lengths drawn: 32 to 255
    static constexpr uint32_t kMaxLength = kMinLength + kLengthSpan - 1;
    static constexpr size_t kMaxHeaderBytes = 2 * sizeof(uint32_t) + kMaxLength;

    uint32_t position = 0;       // where the key stream starts
    std::vector<uint8_t> bytes;  // the key

    // L = 32 + Random(224), P = Random(L), then each key byte Random(256), in that order.
    static FileKey Draw(SystemServices& services);

    // Writes the head and scrambles whatever the writer writes after it.
    void WriteAndStartScrambling(ByteWriter& writer) const;

    // Reads the head and unscrambles whatever the reader reads after it; the key must stay alive
    // while the reader is used. False when the head is missing or not a key of ours.
    bool ReadAndStartUnscrambling(ByteReader& reader);
};

}  // namespace tavn
