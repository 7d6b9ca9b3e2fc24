/*
 * Encodes vints and little-endian words for the writer and computes CRC-32 through libdeflate.
 */
#include "sys/rar/RarFormat.h"

#include <libdeflate.h>


namespace tavn::sys::rar {

void PutVint(std::vector<uint8_t>& out, uint64_t value) {
    // Example: 300 is written as 0xAC 0x02, low seven bits first, with the high bit marking that
    // more bytes follow.
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

size_t VintSize(uint64_t value) {
    size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// libdeflate takes the running value, so Crc32(b, Crc32(a)) equals the CRC of a followed by b.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    return libdeflate_crc32(crc, bytes.data(), bytes.size());
}

}  // namespace tavn::sys::rar
