// The cryptography of RAR 5 archives over libcrypto: the key, hash key and password check value
// derived from a password by PBKDF2-HMAC-SHA256, the check value's own checksum, keyed CRC-32
// values and random salts and IVs.
#pragma once

#include "sys/rar/RarFormat.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavn::sys::rar {

using Salt = std::array<uint8_t, kSaltSize>;
using Iv = std::array<uint8_t, kIvSize>;
using Key = std::array<uint8_t, kKeySize>;
using CheckValue = std::array<uint8_t, kCheckSize>;
using CheckSum = std::array<uint8_t, kCheckSumSize>;

// What one password gives for one salt and round count.
struct RarKeys {
    Key key{};            // AES-256 key: PBKDF2 after 2^count rounds
    Key hashKey{};        // keys the checksums: 16 rounds further
    CheckValue check{};   // password check value: 32 rounds further, folded to 8 bytes
};

// Derives the keys in one PBKDF2 pass of 2^log2Count + 32 rounds. Costly by design: use
// RarKeyCache, which derives once per password, salt and count.
RarKeys DeriveKeys(std::string_view password, const Salt& salt, uint8_t log2Count);

// First bytes of SHA-256 of the check value: stored after it to catch a damaged record.
CheckSum CheckValueSum(const CheckValue& check);

// The CRC-32 as stored when checksums are keyed: HMAC-SHA256 of its 4 little-endian bytes with
// the hash key, folded by XOR into 32 bits.
uint32_t KeyedCrc(const Key& hashKey, uint32_t crc);

// Fills the bytes from the system's random source; false when it failed.
bool RandomBytes(std::span<uint8_t> bytes);

// Overwrites secret bytes so that they do not linger in memory.
void WipeBytes(std::span<uint8_t> bytes);

}  // namespace tavn::sys::rar
