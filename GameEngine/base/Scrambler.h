// The key-stream scrambling of the built-in block, GameSettings.dat and Journal.dat: each byte
// plus (scramble) or minus (unscramble) the key byte at the current position, modulo 256; the
// position advances by one per byte and wraps at the key length. The caller keeps the position,
// so one key stream can run on across several buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavn {

// Adds the key stream to the buffer; does nothing when the buffer or the key is empty.
void Scramble(std::span<uint8_t> buffer, std::span<const uint8_t> key, size_t& position);

// Subtracts the key stream from the buffer; does nothing when the buffer or the key is empty.
void Unscramble(std::span<uint8_t> buffer, std::span<const uint8_t> key, size_t& position);

}  // namespace tavn
