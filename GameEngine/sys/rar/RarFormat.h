// The RAR 5 container as this engine reads and writes it: the signature, the header types and
// flags, the extra records, the encryption parameters and the variable-length integers ("vint":
// seven bits a byte, low bits first, the high bit set on every byte but the last). Reader and
// writer take every format constant from here. CRC-32 comes from libdeflate, whose folding
// with carry-less multiplication runs several times faster than a table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavn::sys::rar {

// Marks the start of every RAR 5 archive.
constexpr std::array<uint8_t, 8> kSignature{0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x01, 0x00};

// Header types.
constexpr uint64_t kMainHeader = 1;        // archive flags; comes first (after any encryption header)
constexpr uint64_t kFileHeader = 2;        // one archive member
constexpr uint64_t kServiceHeader = 3;     // comment, quick-open data and other service data
constexpr uint64_t kEncryptionHeader = 4;  // every header after it is encrypted
constexpr uint64_t kEndHeader = 5;         // end of the archive

// Flags common to every header.
constexpr uint64_t kHeaderHasExtra = 0x0001;      // an extra area ends the header
constexpr uint64_t kHeaderHasData = 0x0002;       // a data area follows the header
constexpr uint64_t kHeaderSkipIfUnknown = 0x0004; // readers that do not know the type skip it
constexpr uint64_t kHeaderSplitBefore = 0x0008;   // the data began in the previous volume
constexpr uint64_t kHeaderSplitAfter = 0x0010;    // the data goes on in the next volume

// Flags of the main header.
constexpr uint64_t kArchiveVolume = 0x0001;        // one volume of several
constexpr uint64_t kArchiveVolumeNumber = 0x0002;  // the volume number field is present
constexpr uint64_t kArchiveSolid = 0x0004;         // solid: members compressed as one stream

// Flags of file and service headers.
constexpr uint64_t kFileDirectory = 0x0001;    // a folder: no data
constexpr uint64_t kFileHasTime = 0x0002;      // a 32-bit Unix modification time follows
constexpr uint64_t kFileHasCrc = 0x0004;       // a CRC-32 of the unpacked data follows
constexpr uint64_t kFileUnknownSize = 0x0008;  // the unpacked size is not known

// Compression information: bits 7 to 9 hold the method; 0 is stored.
constexpr uint64_t kMethodShift = 7;
constexpr uint64_t kMethodMask = 0x7;
constexpr uint64_t kStoredMethod = 0;

// Host systems.
constexpr uint64_t kHostWindows = 0;
constexpr uint64_t kHostUnix = 1;

// Extra records of file and service headers.
constexpr uint64_t kEncryptionRecord = 0x01;  // the data is encrypted
constexpr uint64_t kHashRecord = 0x02;        // a hash other than CRC-32 (not checked here)
constexpr uint64_t kTimeRecord = 0x03;        // precise times (not used here)

// Encryption: AES-256-CBC, keys by PBKDF2-HMAC-SHA256 with 2^count rounds.
constexpr uint64_t kEncryptionAes256 = 0;       // the only encryption version
constexpr uint64_t kEncryptionHasCheck = 0x0001; // the record holds a password check value
constexpr uint64_t kEncryptionKeyedSums = 0x0002; // checksums are keyed with the hash key
constexpr size_t kSaltSize = 16;
constexpr size_t kIvSize = 16;
constexpr size_t kKeySize = 32;
constexpr size_t kCheckSize = 8;           // the check value proper
constexpr size_t kCheckSumSize = 4;        // SHA-256 of the check value, first bytes
constexpr size_t kAesBlock = 16;
constexpr uint8_t kDefaultKdfLog2 = 15;    // 32768 rounds: what the RAR archiver always writes
// Higher counts are refused before any key is derived: eight times the archiver's work is room
// enough, while each count above doubles what one hostile salt costs.
constexpr uint8_t kHighestKdfLog2 = 18;
constexpr int kHashKeyExtraRounds = 16;    // the hash key is PBKDF2 16 rounds further
constexpr int kCheckExtraRounds = 32;      // the check value is PBKDF2 32 rounds further

// Header sizes.
constexpr size_t kMaxHeaderSizeBytes = 3;           // the size field is at most 3 bytes long
constexpr uint64_t kMaxHeaderSize = (1u << 21) - 1; // so a header is at most 2 MB
constexpr size_t kMaxVintBytes = 10;                // a 64-bit value takes at most 10 bytes
constexpr size_t kMaxNameBytes = 2048;              // longest member name
constexpr char kCommentName[] = "CMT";              // service header holding the archive comment

// Appends the value as a vint.
void PutVint(std::vector<uint8_t>& out, uint64_t value);
// Number of bytes the value takes as a vint.
size_t VintSize(uint64_t value);
// Appends the value as 4 little-endian bytes.
void PutU32(std::vector<uint8_t>& out, uint32_t value);
// CRC-32 of the bytes, continuing from crc (0 to start).
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
// The bytes rounded up to a whole number of AES blocks.
constexpr uint64_t PaddedToBlock(uint64_t size) { return (size + kAesBlock - 1) / kAesBlock * kAesBlock; }

}  // namespace tavn::sys::rar
