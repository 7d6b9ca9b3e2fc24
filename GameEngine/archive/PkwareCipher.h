// The traditional PKWARE zip cipher: three 32-bit keys seeded from the password and stirred by
// every plain byte. Each encrypted item starts with a 12-byte header whose last byte, once
// decrypted, is the high byte of the item's CRC-32 (a quick password check). Weak by today's
// standards; the game's zip archives use it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavn {

class PkwareCipher {
public:
    static constexpr size_t kHeaderSize = 12;  // encryption header before each item's data

    explicit PkwareCipher(std::string_view password);

    void Decrypt(std::span<uint8_t> bytes);  // in place, continuing the stream
    void Encrypt(std::span<uint8_t> bytes);  // in place, continuing the stream

private:
    uint8_t StreamByte() const;   // the next key-stream byte
    void Stir(uint8_t plain);     // folds a plain byte into the keys

    std::array<uint32_t, 3> keys_;  // the cipher state
};

}  // namespace tavn
