// A 44-byte header (RIFF, a 16-byte "fmt " chunk, "data") and little-endian 16-bit samples.
#include "sounds/WaveFile.h"

#include "base/ByteStream.h"

#include <algorithm>
#include <cmath>

namespace wyndale::mediakit {

namespace {

constexpr uint16_t kPcm = 1;            // format tag
constexpr uint16_t kChannels = 1;       // mono
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
constexpr uint32_t kFormatChunkBytes = 16;
constexpr uint32_t kHeaderBytesAfterRiffSize = 36;  // "WAVE", the format chunk and the data chunk's head
constexpr float kFullScale = 32767.0f;

}  // namespace

std::vector<uint8_t> WaveFile::Encode(std::span<const float> samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * kBlockAlign);
    tavn::ByteWriter out;
    out.WriteText("RIFF");
    out.WriteU32(kHeaderBytesAfterRiffSize + dataBytes);
    out.WriteText("WAVEfmt ");
    out.WriteU32(kFormatChunkBytes);
    out.WriteU16(kPcm);
    out.WriteU16(kChannels);
    out.WriteU32(kSampleRate);
    out.WriteU32(kSampleRate * kBlockAlign);
    out.WriteU16(kBlockAlign);
    out.WriteU16(kBitsPerSample);
    out.WriteText("data");
    out.WriteU32(dataBytes);
    for (const float sample : samples) {
        const float clipped = std::clamp(sample, -1.0f, 1.0f);
        out.WriteU16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * kFullScale))));
    }
    return out.Bytes();
}

}  // namespace wyndale::mediakit
