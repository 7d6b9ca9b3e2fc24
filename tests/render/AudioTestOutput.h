// Helpers for audio tests: OpenAL Soft's file-writer output, set up once per test process before
// the first call into OpenAL, sound files made for the test, and reading what reached the output.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavn::test {

// The output file the wave writer fills while a device is open; the configuration pointing OpenAL
// at it is installed on the first call.
const std::string& WaveOutputFile();

// A PCM WAV file of a tone: 16-bit samples at the rate, the given channel count and length.
std::vector<uint8_t> MakeToneWave(int rate, int channels, double seconds);

// The 16-bit stereo frames written to the output file; empty when it is missing.
std::vector<int16_t> ReadOutputSamples();

// Output frames (pairs of samples) louder than the silence threshold.
size_t LoudFrames(const std::vector<int16_t>& samples);

// Frames at the end of the output after the last loud one.
size_t SilentTailFrames(const std::vector<int16_t>& samples);

// Makes an MP3 tone file with ffmpeg; false when it could not be made.
bool MakeToneMp3(const std::string& path, double seconds);

// Polls the condition until it holds or the real-time bound passes; true when it held. Audio
// devices mix in real time, so playback tests wait for what the device reports.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(10));

constexpr int kOutputRate = 44100;  // the test output's frames per second

}  // namespace tavn::test
