// Reading the header of a PCM WAV file: the RIFF, WAVE and format checks, the data chunk found
// right after a 16-byte format chunk or by a short scan after a longer one, and the wave format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tavn {

// A PCM wave format as the sound layer takes it.
struct WaveFormat {
    uint16_t formatTag = 1;           // always PCM
    uint16_t channels = 0;            // 1 mono, 2 stereo
    uint32_t samplesPerSecond = 0;    // per channel
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;          // bytes per sample frame
    uint16_t bitsPerSample = 0;       // 8 or 16 play
};

struct WaveHeader {
    WaveFormat format;      // from the format chunk
    size_t dataOffset = 0;  // where the sample data starts in the file
    uint32_t dataSize = 0;  // the data chunk's recorded size (never 0)
};

constexpr size_t kWaveHeaderBytes = 36;   // the fixed part read first
constexpr size_t kWaveDataScanLimit = 256;  // bytes searched for "data" after a longer format chunk

// The header of the file's bytes, or nothing when the file is not RIFF WAVE, not PCM, has no
// "data" chunk where it must be, or records a data size of 0.
std::optional<WaveHeader> ReadWaveHeader(std::span<const uint8_t> file);

}  // namespace tavn
