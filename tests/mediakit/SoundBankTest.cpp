// The kit's sounds: every name the game plays from "Sounds.fsp", each a valid 44.1 kHz 16-bit
// PCM WAV file of a sensible length and level, the mood track long and seamless when looped, the
// same bytes from the same seed, and sung stand-ins when speech cannot be made.
#include "sounds/SoundBank.h"
#include "sounds/SoundCanvas.h"
#include "sounds/WaveFile.h"

#include "GameMembers.h"
#include "render/WaveHeader.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <span>

namespace wyndale::mediakit {
namespace {

constexpr double kShortestEffect = 0.1;   // seconds
constexpr double kLongestEffect = 4.0;    // seconds
constexpr double kLeastPeak = 0.5;        // of full scale: every sound is clearly audible

// A WAV file's parsed header together with its samples, as read back by Decode.
struct DecodedWave {
    tavn::WaveHeader header;
    std::vector<int16_t> samples;
};

// The file's header and samples, or a test failure.
DecodedWave Decode(const std::vector<uint8_t>& file) {
    DecodedWave wave;
    const auto header = tavn::ReadWaveHeader(file);
    EXPECT_TRUE(header.has_value());
    // If the header cannot be read, the samples come back empty, so the callers' length and level
    // checks fail as well.
    if (!header) return wave;
    wave.header = *header;
    // The data chunk must end exactly at the end of the file, with nothing after the samples.
    EXPECT_EQ(header->dataOffset + header->dataSize, file.size());
    // Two bytes per sample. An odd trailing byte would be dropped.
    wave.samples.resize(header->dataSize / sizeof(int16_t));
    std::memcpy(wave.samples.data(), file.data() + header->dataOffset, wave.samples.size() * sizeof(int16_t));
    return wave;
}

// Mono, so kSampleRate samples make one second. For example, 2 × kSampleRate samples gives 2.0.
double Seconds(const DecodedWave& wave) { return static_cast<double>(wave.samples.size()) / kSampleRate; }

double Peak(const std::vector<int16_t>& samples, size_t first, size_t last) {
    int peak = 0;
    // The absolute value is taken as an int, so -32768 becomes 32768 without overflowing int16.
    // The result is a fraction of full scale: a peak of 16384 gives about 0.5.
    for (size_t n = first; n < last; ++n) peak = std::max(peak, std::abs(static_cast<int>(samples[n])));
    return peak / 32767.0;
}

// Each test gets a fresh folder for the speech voice and a bank seeded with 1.
class SoundBankTest : public ::testing::Test {
protected:
    tavn::test::TestFolder folder;
    SpeechVoice speech{folder.Path()};
    SoundBank bank{1};
};

TEST_F(SoundBankTest, MakesEverySoundTheGamePlays) {
    const std::vector<std::string> names = SoundBank::MemberNames();
    const std::set<std::string> game = test::GameSoundMembers();
    EXPECT_EQ(game.size(), 40u);
    // The sets must be equal, and so must the sizes, which rules out duplicate names in
    // MemberNames.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), game);
    EXPECT_EQ(names.size(), game.size());
}

TEST_F(SoundBankTest, EverySoundIsMonoSixteenBitPcmOfASensibleLengthAndLevel) {
    for (const std::string& name : SoundBank::MemberNames()) {
        SCOPED_TRACE(name);
        const DecodedWave wave = Decode(WaveFile::Encode(bank.Make(name, speech)));
        EXPECT_EQ(wave.header.format.formatTag, 1);
        EXPECT_EQ(wave.header.format.channels, 1);
        EXPECT_EQ(wave.header.format.samplesPerSecond, 44100u);
        EXPECT_EQ(wave.header.format.bitsPerSample, 16);
        EXPECT_EQ(wave.header.format.blockAlign, 2);
        // 44,100 samples × 1 channel × 2 bytes gives 88,200 bytes per second. blockAlign is 1
        // channel × 2 bytes.
        EXPECT_EQ(wave.header.format.averageBytesPerSecond, 88200u);
        if (name == "background.wav") {
            // The mood track must last at least 30 s. Every other sound must last between 0.1 s
            // and 4 s.
            EXPECT_GE(Seconds(wave), 30.0);
        } else {
            EXPECT_GE(Seconds(wave), kShortestEffect);
            EXPECT_LE(Seconds(wave), kLongestEffect);
        }
        EXPECT_GE(Peak(wave.samples, 0, wave.samples.size()), kLeastPeak);
    }
}

TEST_F(SoundBankTest, MoodTrackKeepsItsLevelUpToTheLoopPoint) {
    const DecodedWave wave = Decode(WaveFile::Encode(bank.Make("background.wav", speech)));
    ASSERT_GT(wave.samples.size(), size_t{2 * kSampleRate});
    const size_t lastSecond = wave.samples.size() - kSampleRate;
    // The last second's peak must be at least half the first second's peak.
    EXPECT_GE(Peak(wave.samples, lastSecond, wave.samples.size()), 0.5 * Peak(wave.samples, 0, kSampleRate));
    // The last kSampleRate / 100 samples, one hundredth of a second, must still peak at 0.01 or
    // more, so the track has not faded to silence before it loops.
    EXPECT_GE(Peak(wave.samples, wave.samples.size() - kSampleRate / 100, wave.samples.size()), 0.01);
}

TEST(SoundCanvasTest, ALoopingCanvasWrapsWhatRunsPastItsEndToItsStart) {
    for (const bool looping : {false, true}) {
        SCOPED_TRACE(looping ? "looping" : "not looping");
        SoundCanvas canvas(1.0, looping);
        // Builds the same tone on a one-second canvas, once looping and once not. The checks below
        // read only the first 50 ms and the last sample.
        canvas.AddTone(Tone{0.9, 0.2, 440, 440, 0, 0.5, Envelope{0.001, 0}, {{1.0, 1.0}}, 0, 0});
        const std::vector<float>& samples = canvas.Samples();
        ASSERT_EQ(samples.size(), size_t{kSampleRate});
        const auto head = std::span(samples).first(kSampleRate / 20);  // the first 50 ms
        // Picks the sample with the largest magnitude, but returns it signed, so fabs is applied
        // afterwards.
        const float loudest = *std::max_element(head.begin(), head.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        if (looping) {
            // Looping: some sound must show in the first 50 ms. Not looping: those 50 ms must stay
            // exactly silent.
            EXPECT_GT(std::fabs(loudest), 0.4f);
        } else {
            EXPECT_EQ(loudest, 0.0f);
        }
        EXPECT_GT(std::fabs(samples.back()), 0.0f);
    }
}

TEST_F(SoundBankTest, OneSeedGivesTheSameSoundsAndAnotherSeedOtherNoise) {
    const SoundBank again(1);
    const SoundBank other(2);
    for (const char* name : {"whip.wav", "Rattlesnake.wav", "background.wav"}) {
        SCOPED_TRACE(name);
        const std::vector<float> first = bank.Make(name, speech);
        EXPECT_EQ(again.Make(name, speech), first);
        // A different seed must change the samples of each of these sounds.
        EXPECT_NE(other.Make(name, speech), first);
    }
    // A name the bank does not know gives no samples.
    EXPECT_TRUE(bank.Make("NoSuchSound.wav", speech).empty());
}

TEST_F(SoundBankTest, CallsAreSungWhenSpeechCannotBeMade) {
    // The voice is rooted at a folder that does not exist. The spoken calls must still come out
    // long enough and loud enough.
    const SpeechVoice mute(folder.File("no/such/folder"));
    for (const char* name : {"VeryBrave.wav", "VeryStrong.wav", "How.wav"}) {
        SCOPED_TRACE(name);
        const DecodedWave wave = Decode(WaveFile::Encode(bank.Make(name, mute)));
        EXPECT_GE(Seconds(wave), kShortestEffect);
        EXPECT_GE(Peak(wave.samples, 0, wave.samples.size()), kLeastPeak);
    }
}

TEST(WaveFileTest, SamplesAreScaledAndClippedToSixteenBits) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, 2.0f, -3.0f};
    const std::vector<uint8_t> file = WaveFile::Encode(samples);
    // A 44-byte header plus 2 bytes per sample.
    ASSERT_EQ(file.size(), 44u + 2 * samples.size());
    const DecodedWave wave = Decode(file);
    // Samples are scaled by 32767 and clipped. 0.5 gives 16383.5, which rounds to 16384. 2.0 clips
    // to 32767, and -3.0 clips to -32767, not -32768.
    EXPECT_EQ(wave.samples, (std::vector<int16_t>{0, 16384, -16384, 32767, 32767, -32767}));
}

}  // namespace
}  // namespace wyndale::mediakit
