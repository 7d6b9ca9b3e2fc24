/*
 * The password seeds the three keys one byte at a time. Each data byte, always in its plain form,
 * then stirs the keys after its stream byte has been taken.
 */
#include "archive/PkwareCipher.h"

#include <zlib.h>

namespace tavn {
namespace {

constexpr std::array<uint32_t, 3> kInitialKeys = {0x12345678u, 0x23456789u, 0x34567890u};
constexpr uint32_t kKeyMultiplier = 134775813u;

// One byte's step of CRC-32 over the value, with zlib's table.
uint32_t CrcStep(uint32_t crc, uint8_t byte) {
    static const z_crc_t* table = get_crc_table();
    return static_cast<uint32_t>(table[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
}

}  // namespace

PkwareCipher::PkwareCipher(std::string_view password) : keys_(kInitialKeys) {
    for (const char character : password) Stir(static_cast<uint8_t>(character));
}

uint8_t PkwareCipher::StreamByte() const {
    // Setting bit 1 keeps temp nonzero; with low key bits of 0, temp is 2 and the byte is (2·3)>>8
    // = 0.
    const uint32_t temp = (keys_[2] & 0xFFFF) | 2;
    return static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
}

void PkwareCipher::Stir(uint8_t plain) {
    keys_[0] = CrcStep(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * kKeyMultiplier + 1;
    keys_[2] = CrcStep(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
}

void PkwareCipher::Decrypt(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) {
        byte ^= StreamByte();
        // Decrypt stirs with the decrypted byte, and Encrypt stirs before it xors, so both sides
        // feed the keys the same plain byte.
        Stir(byte);
    }
}

void PkwareCipher::Encrypt(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) {
        const uint8_t stream = StreamByte();
        Stir(byte);
        byte ^= stream;
    }
}

}  // namespace tavn
