// Reading the header of a PCM WAV file.
#include "render/WaveHeader.h"

#include "base/ByteStream.h"

#include <algorithm>
#include <cstring>

namespace tavn {
namespace {

constexpr uint16_t kPcmTag = 1;              // the only format tag accepted
constexpr uint32_t kPlainFormatChunk = 16;   // a format chunk followed at once by the data chunk
constexpr char kDataId[] = "data";           // the data chunk's id

bool HasId(std::span<const uint8_t> file, size_t at, const char* id) {
    return std::memcmp(file.data() + at, id, 4) == 0;
}

// The offset just past "data" within the scan window after the fixed header, or nothing.
std::optional<size_t> ScanForData(std::span<const uint8_t> file) {
    // matched counts how many letters of "data" have been seen in a row. On a mismatch the count
    // restarts at 1 if the byte is 'd', so "ddata" is still found. The scan starts at byte 36 and
    // covers at most 256 bytes.
    size_t matched = 0;
    const size_t end = std::min(file.size(), kWaveHeaderBytes + kWaveDataScanLimit);
    for (size_t at = kWaveHeaderBytes; at < end; ++at) {
        if (file[at] == static_cast<uint8_t>(kDataId[matched])) {
            // Returns the offset just past the 'a', where the chunk's size field begins.
            if (++matched == 4) return at + 1;
        } else {
            matched = file[at] == static_cast<uint8_t>(kDataId[0]) ? 1 : 0;
        }
    }
    return std::nullopt;
}

WaveFormat FormatFrom(ByteReader& reader) {
    WaveFormat format;
    uint16_t tag = 0;
    reader.ReadU16(tag);
    reader.ReadU16(format.channels);
    reader.ReadU32(format.samplesPerSecond);
    reader.ReadU32(format.averageBytesPerSecond);
    reader.ReadU16(format.blockAlign);
    reader.ReadU16(format.bitsPerSample);
    return format;
}

}  // namespace

std::optional<WaveHeader> ReadWaveHeader(std::span<const uint8_t> file) {
    // The 36 bytes are 12 of RIFF header, 8 of format chunk id and size, and 16 of format fields,
    // so all three ids below are in range.
    if (file.size() < kWaveHeaderBytes) return std::nullopt;
    if (!HasId(file, 0, "RIFF") || !HasId(file, 8, "WAVE") || !HasId(file, 12, "fmt ")) return std::nullopt;
    ByteReader reader(file.subspan(16));
    uint32_t formatSize = 0;
    reader.ReadU32(formatSize);
    WaveHeader header;
    header.format = FormatFrom(reader);
    uint16_t tag = 0;
    // The tag is read again at offset 20 because FormatFrom discards the one it reads.
    ByteReader(file.subspan(20)).ReadU16(tag);
    if (tag != kPcmTag) return std::nullopt;
    size_t sizeAt = 0;
    if (formatSize == kPlainFormatChunk) {
        // After a plain 16-byte format chunk, "data" must be at byte 36 and its size at 40. The
        // usual 44-byte header therefore gives a dataOffset of 44.
        if (file.size() < kWaveHeaderBytes + 8 || !HasId(file, kWaveHeaderBytes, kDataId)) return std::nullopt;
        sizeAt = kWaveHeaderBytes + 4;
    } else {
        const auto found = ScanForData(file);
        if (!found) return std::nullopt;
        sizeAt = *found;
    }
    ByteReader sizeReader(file.subspan(sizeAt));
    // A size field that cannot be read, or that is 0, rejects the file.
    if (!sizeReader.ReadU32(header.dataSize) || header.dataSize == 0) return std::nullopt;
    header.dataOffset = sizeAt + 4;
    return header;
}

}  // namespace tavn
