// espeak-ng writes 16-bit mono PCM at its own rate; the samples are read through the engine's WAV
// header reader and resampled linearly.
#include "sounds/SpeechVoice.h"

#include "render/WaveHeader.h"
#include "sounds/WaveFile.h"
#include "sys/FileIo.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace wyndale::mediakit {

namespace {

constexpr const char* kScratchName = "speech.wav";
constexpr uint16_t kSpeechBits = 16;  // espeak-ng writes 16-bit samples

// The text in single quotes for the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// 16-bit mono samples at the rate, brought to the kit's rate.
std::vector<float> Resampled(const std::vector<int16_t>& samples, uint32_t rate) {
    std::vector<float> out;
    if (samples.empty() || rate == 0) return out;
    const double step = static_cast<double>(rate) / kSampleRate;
    for (double position = 0; position < static_cast<double>(samples.size() - 1); position += step) {
        const size_t index = static_cast<size_t>(position);
        const double fraction = position - static_cast<double>(index);
        out.push_back(static_cast<float>((samples[index] * (1.0 - fraction) + samples[index + 1] * fraction) / 32768.0));
    }
    return out;
}

}  // namespace

SpeechVoice::SpeechVoice(std::filesystem::path scratchFolder) : scratchFolder_(std::move(scratchFolder)) {}

std::optional<std::vector<float>> SpeechVoice::Speak(const SpokenCall& call) const {
    const std::filesystem::path scratch = scratchFolder_ / kScratchName;
    const std::string command = "espeak-ng -v " + Quoted(call.voice) + " -s " + std::to_string(call.wordsPerMinute) +
                                " -p " + std::to_string(call.pitch) + " -w " + Quoted(scratch.string()) + " " +
                                Quoted(call.text) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    const auto bytes = tavn::sys::ReadFileBytes(scratch.string());
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    if (status != 0 || !bytes) return std::nullopt;
    const auto header = tavn::ReadWaveHeader(*bytes);
    if (!header || header->format.channels != 1 || header->format.bitsPerSample != kSpeechBits) return std::nullopt;
    const size_t available = bytes->size() - std::min(bytes->size(), header->dataOffset);
    const size_t count = std::min<size_t>(header->dataSize, available) / sizeof(int16_t);
    std::vector<int16_t> samples(count);
    if (count > 0) std::memcpy(samples.data(), bytes->data() + header->dataOffset, count * sizeof(int16_t));
    std::vector<float> out = Resampled(samples, header->format.samplesPerSecond);
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace wyndale::mediakit
