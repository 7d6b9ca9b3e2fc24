// Helpers for audio tests.
#include "render/AudioTestOutput.h"

#include "base/ByteStream.h"
#include "support/TestFolder.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <thread>
#include <unistd.h>

namespace tavn::test {
namespace {

constexpr int kSilence = 300;            // sample magnitude below which a frame counts as silent
constexpr double kToneHz = 440.0;        // test tone
constexpr double kToneLevel = 12000.0;   // peak sample value of the tone

// Builds a per-process temporary folder, named with the process id, and writes an OpenAL Soft
// configuration there. The configuration selects the wave driver with stereo 16-bit output at
// 44100 Hz into output.wav. The destructor removes the folder, taking any error into an error_code
// instead of throwing.
struct OutputFolder {
    std::string folder;
    std::string file;
    OutputFolder() {
        folder = std::filesystem::temp_directory_path().string() + "/wyndale-audio-" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
        file = folder + "/output.wav";
        const std::string config = folder + "/alsoft.conf";
        WriteText(config, "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                          "hrtf = false\ndither = false\n[wave]\nfile = " + file + "\n");
        // Overwrites any ALSOFT_CONF already set, so the test configuration is the one OpenAL Soft
        // reads when it loads its settings.
        setenv("ALSOFT_CONF", config.c_str(), 1);
    }
    ~OutputFolder() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

}  // namespace

const std::string& WaveOutputFile() {
    // As a function-local static, it is built once, on the first call, and its destructor removes
    // the folder when the process exits.
    static OutputFolder output;
    return output.file;
}

std::vector<uint8_t> MakeToneWave(int rate, int channels, double seconds) {
    // Fractional frames are truncated: 22050 Hz for 0.05 s gives 1102 frames, so one channel holds
    // 2204 data bytes.
    const auto frames = static_cast<uint32_t>(rate * seconds);
    const uint32_t dataSize = frames * static_cast<uint32_t>(channels) * 2;
    ByteWriter writer;
    writer.WriteText("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 more header bytes plus the data.
    writer.WriteU32(36 + dataSize);
    writer.WriteText("WAVEfmt ");
    writer.WriteU32(16);
    writer.WriteU16(1);
    writer.WriteU16(static_cast<uint16_t>(channels));
    writer.WriteU32(static_cast<uint32_t>(rate));
    // Byte rate and then block align, both for 2-byte samples.
    writer.WriteU32(static_cast<uint32_t>(rate * channels * 2));
    writer.WriteU16(static_cast<uint16_t>(channels * 2));
    writer.WriteU16(16);
    writer.WriteText("data");
    writer.WriteU32(dataSize);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const double value = kToneLevel * std::sin(2.0 * std::numbers::pi * kToneHz * frame / rate);
        for (int channel = 0; channel < channels; ++channel)
            writer.WriteU16(static_cast<uint16_t>(static_cast<int16_t>(value)));
    }
    return writer.Bytes();
}

std::vector<int16_t> ReadOutputSamples() {
    const std::vector<uint8_t> bytes = ReadBytes(WaveOutputFile());
    std::vector<int16_t> samples;
    // Walks the chunks that follow the 12-byte RIFF/WAVE header, each having an 8-byte header with
    // a little-endian size. A missing file gives no bytes and so an empty result.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // Takes every byte from after the data header to the end of the file, so the chunk's
            // size field is not used here; an odd last byte is dropped.
            const size_t count = (bytes.size() - at - 8) / 2;
            samples.resize(count);
            std::memcpy(samples.data(), bytes.data() + at + 8, count * 2);
            return samples;
        }
        at += 8 + size;
    }
    return samples;
}

size_t LoudFrames(const std::vector<int16_t>& samples) {
    size_t loud = 0;
    // Samples are taken in stereo pairs, and a frame counts as loud when either channel goes past
    // kSilence; an unpaired last sample is ignored.
    for (size_t at = 0; at + 1 < samples.size(); at += 2)
        if (std::abs(samples[at]) > kSilence || std::abs(samples[at + 1]) > kSilence) ++loud;
    return loud;
}

size_t SilentTailFrames(const std::vector<int16_t>& samples) {
    size_t tail = 0;
    // Starts from the even sample count and steps back one frame at a time, stopping at the first
    // loud frame.
    for (size_t at = samples.size() & ~size_t{1}; at >= 2; at -= 2) {
        if (std::abs(samples[at - 2]) > kSilence || std::abs(samples[at - 1]) > kSilence) break;
        ++tail;
    }
    return tail;
}

bool MakeToneMp3(const std::string& path, double seconds) {
    // Reading stdin from /dev/null keeps ffmpeg from waiting on the terminal, and the single
    // quotes hold paths that contain spaces together.
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" +
                                std::to_string(seconds) + " -ac 1 -b:a 128k '" + path + "' < /dev/null";
    // Success needs both a zero exit status and the file on disk.
    return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    // The condition is checked before the deadline each time, so one that holds on the last poll
    // still counts. Polling every 2 ms keeps the wait short without spinning.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace tavn::test
