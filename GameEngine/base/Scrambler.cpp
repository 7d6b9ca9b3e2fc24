/*
 * Applies a repeating key byte by byte, adding to scramble and subtracting to unscramble, modulo
 * 256.
 */
#include "base/Scrambler.h"

namespace tavn {
namespace {

template <typename Combine>
void RunKeyStream(std::span<uint8_t> buffer, std::span<const uint8_t> key, size_t& position, Combine combine) {
    if (buffer.empty() || key.empty()) return;
    for (uint8_t& byte : buffer) {
        // A position at or past the key's end restarts at 0; with a 3-byte key, position 2 and two
        // bytes, key[2] then key[0] are used and position ends at 1.
        if (position >= key.size()) position = 0;
        byte = static_cast<uint8_t>(combine(byte, key[position]));
        ++position;
        if (position == key.size()) position = 0;
    }
}

}  // namespace

void Scramble(std::span<uint8_t> buffer, std::span<const uint8_t> key, size_t& position) {
    RunKeyStream(buffer, key, position, [](uint8_t byte, uint8_t k) { return byte + k; });
}

void Unscramble(std::span<uint8_t> buffer, std::span<const uint8_t> key, size_t& position) {
    RunKeyStream(buffer, key, position, [](uint8_t byte, uint8_t k) { return byte - k; });
}

}  // namespace tavn
