// Writes sound as the game's WAV files: RIFF WAVE, PCM, 16 bits, mono, 44,100 samples a second.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace wyndale::mediakit {

constexpr uint32_t kSampleRate = 44100;  // samples a second of every sound the kit makes

class WaveFile {
public:
    // The file's bytes for the samples (-1..1; beyond is clipped).
    static std::vector<uint8_t> Encode(std::span<const float> samples);
};

}  // namespace wyndale::mediakit
