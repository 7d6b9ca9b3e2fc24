/*
 * Reads and writes the built-in entries block through one shared BuiltInBlockFormat. Encode writes
 * the start marker, a zero byte, the count, each value as a 16-bit length and its scrambled bytes,
 * then the end marker. Decode walks the same layout back, unscrambling with the same key.
 */
#include "persist/BuiltInEntries.h"

#include "base/ByteStream.h"
#include "base/Scrambler.h"

#include <algorithm>

namespace tavn {
namespace {

std::span<const uint8_t> AsBytes(const std::string& text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// True when the marker's bytes stand at offset. An empty marker never matches, so a format with an
// empty end marker stops Decode only at the count or at the end of the block.
bool AtMarker(std::span<const uint8_t> block, size_t offset, const std::string& marker) {
    return !marker.empty() && block.size() - offset >= marker.size() &&
           std::ranges::equal(block.subspan(offset, marker.size()), AsBytes(marker));
}

}  // namespace

std::vector<std::string> BuiltInEntries::Decode(std::span<const uint8_t> block, const BuiltInBlockFormat& format) {
    std::vector<std::string> values;
    if (!AtMarker(block, 0, format.startMarker)) return values;
    // For a 70-character start marker the header is 72 bytes: byte 70 is skipped and byte 71 holds
    // the count.
    const size_t headerSize = format.startMarker.size() + 2;
    if (block.size() < headerSize) return values;
    const uint8_t count = block[headerSize - 1];

    ByteReader reader(block.subspan(headerSize));
    size_t keyPosition = 0;
    for (size_t entry = 0; entry < count; ++entry) {
        // Checked before each entry, so an end marker where the next length would start ends the
        // read even when the count says more entries follow.
        if (AtMarker(block, block.size() - reader.Remaining(), format.endMarker)) break;
        uint16_t length = 0;
        std::string value;
        if (!reader.ReadU16(length) || !reader.ReadText(length, value)) break;
        auto bytes = std::span(reinterpret_cast<uint8_t*>(value.data()), value.size());
        // keyPosition is shared by all entries, as in Encode, so each value goes on from where the
        // last one left the key stream.
        Unscramble(bytes, AsBytes(format.scrambleKey), keyPosition);
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<uint8_t> BuiltInEntries::Encode(const std::vector<std::string>& values, const BuiltInBlockFormat& format) {
    ByteWriter writer;
    writer.WriteText(format.startMarker);
    writer.WriteU8(0);
    // Values past the 255th are dropped and each value is cut to 0xFFFF bytes, so both fit the
    // one-byte count and the 16-bit length.
    const size_t count = std::min(values.size(), kMaxEntries);
    writer.WriteU8(static_cast<uint8_t>(count));
    size_t keyPosition = 0;
    for (size_t entry = 0; entry < count; ++entry) {
        std::string value = values[entry].substr(0, kMaxValueBytes);
        Scramble(std::span(reinterpret_cast<uint8_t*>(value.data()), value.size()), AsBytes(format.scrambleKey),
                 keyPosition);
        writer.WriteU16(static_cast<uint16_t>(value.size()));
        writer.WriteText(value);
    }
    writer.WriteText(format.endMarker);
    return writer.Bytes();
}

}  // namespace tavn
