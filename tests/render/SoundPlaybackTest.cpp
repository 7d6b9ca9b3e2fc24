// Sounds played on OpenAL Soft's file-writer output: what reaches the output file when a sound is
// played once, looped, stopped, paused and resumed, on each device kind, WAV and MP3 alike.
#include "base/SystemServices.h"
#include "render/AudioTestOutput.h"
#include "render/CAudio.h"
#include "render/CSound.h"
#include "support/TestFolder.h"
#include "sys/rar/RarWriter.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

// Length of the test tone in seconds; the loop and pause tests derive their pass counts from it at
// 100 passes per second.
constexpr double kToneSeconds = 0.2;
// Frames in one tone at the device output rate, truncated to a whole number. The loudness bounds
// below are fractions of it; for example, at an output rate of 48000 it would be 9600 frames.
constexpr size_t kToneFrames = static_cast<size_t>(kToneSeconds * test::kOutputRate);

class SoundPlaybackTest : public testing::TestWithParam<int> {
protected:
    // Called in the constructor, so it runs after the members are built but before SetUp calls
    // audio.Create for the device kind.
    SoundPlaybackTest() { test::WaveOutputFile(); }

    void SetUp() override {
        // A mono tone at 22050 Hz, kToneSeconds long, written into the test folder. The tests load
        // it by the bare name "tone.wav".
        test::WriteBytes(folder.File("tone.wav"), test::MakeToneWave(22050, 1, kToneSeconds));
        // The parameter is the device kind code. If creating the device fails, SetUp stops before
        // the tests load a sound.
        ASSERT_TRUE(audio.Create(GetParam()));
    }

    // Closes the device so that the output file is complete, and reads it.
    std::vector<int16_t> FinishOutput() {
        // Only FinishOutput tears the device down, and each test calls it last: no sound can play
        // after it.
        audio.TeardownAudioDevice();
        return test::ReadOutputSamples();
    }

    // Waits until the device has made at least this many more service passes (10 ms each).
    bool WaitPasses(uint64_t passes) {
        // The target counts from the passes already made, so earlier passes do not count. For
        // example, WaitPasses(30) waits about 300 ms.
        const uint64_t target = audio.ServicePasses() + passes;
        return test::WaitFor([&] { return audio.ServicePasses() >= target; });
    }

    // Members are built in declaration order: clock before services, then services and selection
    // before audio, which takes both. They are destroyed in reverse, so audio goes first.
    test::TestFolder folder;
    test::FakeClock clock;
    SystemServices services{clock};
    ArchiveSelection selection;
    CAudio audio{services, selection};
};

TEST_P(SoundPlaybackTest, APlayedSoundReachesTheOutputOnce) {
    CSound sound(audio);
    ASSERT_TRUE(sound.Load("tone.wav", ""));
    EXPECT_FALSE(sound.IsPlaying());
    ASSERT_TRUE(sound.Play());
    EXPECT_TRUE(sound.IsPlaying());
    // The sound must end by itself; nothing stops it here.
    ASSERT_TRUE(test::WaitFor([&] { return !sound.IsPlaying(); }));
    const auto samples = FinishOutput();
    // Loud frames between 80% and 120% of one tone show it was heard once: not cut short and not
    // repeated.
    EXPECT_GT(test::LoudFrames(samples), kToneFrames * 8 / 10);
    EXPECT_LT(test::LoudFrames(samples), kToneFrames * 12 / 10);
}

TEST_P(SoundPlaybackTest, ALoopedSoundKeepsSoundingUntilStopped) {
    CSound sound(audio);
    ASSERT_TRUE(sound.Load("tone.wav", ""));
    ASSERT_TRUE(sound.PlayLooped());
    // 3 × 0.2 × 100 = 60 passes, about 600 ms, or three tone lengths. A sound that did not loop
    // would have ended by now.
    ASSERT_TRUE(WaitPasses(3 * kToneSeconds * 100));
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_TRUE(sound.Looping());
    ASSERT_TRUE(sound.Stop());
    // Stop clears Looping at once, but IsPlaying may stay true until the device notices, so the
    // next line waits for it.
    EXPECT_FALSE(sound.Looping());
    ASSERT_TRUE(test::WaitFor([&] { return !sound.IsPlaying(); }));
    // About 300 ms of passes after the sound stops, more than one tone length, so that the silent
    // tail can exceed kToneFrames.
    ASSERT_TRUE(WaitPasses(30));
    const auto samples = FinishOutput();
    // More than two tones' worth of loud frames means the loop went round at least twice.
    EXPECT_GT(test::LoudFrames(samples), 2 * kToneFrames);
    EXPECT_GT(test::SilentTailFrames(samples), kToneFrames);  // stopping silenced it
}

TEST_P(SoundPlaybackTest, PlayingAPlayingSoundStartsItOver) {
    CSound sound(audio);
    ASSERT_TRUE(sound.Load("tone.wav", ""));
    ASSERT_TRUE(sound.Play());
    // Waits until PlayPosition, in its own units, is past 2000, so a restart is distinguishable
    // from the start.
    ASSERT_TRUE(test::WaitFor([&] { return sound.PlayPosition() > 2000; }));
    ASSERT_TRUE(sound.Play());
    // Just after the second Play the position is back below 2000, so the sound started over rather
    // than carrying on.
    EXPECT_LT(sound.PlayPosition(), 2000);
    EXPECT_TRUE(sound.IsPlaying());
}

TEST_P(SoundPlaybackTest, APausedSoundResumesWhereItWas) {
    CSound sound(audio);
    ASSERT_TRUE(sound.Load("tone.wav", ""));
    ASSERT_TRUE(sound.Play());
    ASSERT_TRUE(test::WaitFor([&] { return sound.PlayPosition() > 2000; }));
    ASSERT_TRUE(sound.Pause());
    const int32_t held = sound.PlayPosition();
    // Pausing on the wave-out kind still reports playing; every other kind reports not playing.
    EXPECT_EQ(sound.IsPlaying(), GetParam() == CAudio::kDriverWaveOut);  // a held wave-out stream still plays
    ASSERT_TRUE(WaitPasses(5));
    // Five passes (about 50 ms) later the position has not moved, so the pause holds it.
    EXPECT_EQ(sound.PlayPosition(), held);
    ASSERT_TRUE(sound.Play());
    // Resuming continues from the held position, not from the start.
    EXPECT_GE(sound.PlayPosition(), held);
    EXPECT_TRUE(sound.IsPlaying());
}

// Every fixture test runs once per device kind 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(DeviceKinds, SoundPlaybackTest, testing::Values(1, 2, 3));

// Same fixture under its own instantiation, so the stop-then-play behaviour is checked only on
// kinds 1 and 2.
class BufferPlaybackTest : public SoundPlaybackTest {};

TEST_P(BufferPlaybackTest, StopThenPlayStartsAtTheBeginning) {
    CSound sound(audio);
    ASSERT_TRUE(sound.Load("tone.wav", ""));
    ASSERT_TRUE(sound.Play());
    ASSERT_TRUE(test::WaitFor([&] { return sound.PlayPosition() > 2000; }));
    ASSERT_TRUE(sound.Stop());
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_GT(sound.PlayPosition(), 2000);  // the stopped buffer keeps its place...
    ASSERT_TRUE(sound.Play());
    EXPECT_LT(sound.PlayPosition(), 2000);  // ...but playing starts over
}

INSTANTIATE_TEST_SUITE_P(BufferKinds, BufferPlaybackTest, testing::Values(1, 2));

class Mp3PlaybackTest : public SoundPlaybackTest {
protected:
    void SetUp() override {
        SoundPlaybackTest::SetUp();
        // Writes tone.mp3 of the same length beside tone.wav.
        ASSERT_TRUE(test::MakeToneMp3(folder.File("tone.mp3"), kToneSeconds));
    }
};

TEST_P(Mp3PlaybackTest, PlaysOnceFromDisk) {
    CSound sound(audio);
    ASSERT_TRUE(sound.Load("tone.mp3", ""));
    // The MP3 kind is recognised when the file loads.
    EXPECT_EQ(sound.SoundKind(), CSound::Kind::Mp3);
    ASSERT_TRUE(sound.Play());
    EXPECT_TRUE(sound.IsPlaying());
    ASSERT_TRUE(test::WaitFor([&] { return !sound.IsPlaying(); }));
    const auto samples = FinishOutput();
    EXPECT_GT(test::LoudFrames(samples), kToneFrames * 8 / 10);
    EXPECT_LT(test::LoudFrames(samples), kToneFrames * 13 / 10);  // the encoder pads a little
}

// Packs the MP3 into a password-protected archive and plays it from there.
TEST_P(Mp3PlaybackTest, LoopsFromArchiveBytesUntilStopped) {
    sys::rar::RarWriteOptions options;
    options.password = "pw";
    sys::rar::RarWriter writer(options);
    // The member is stored under "music/tone.mp3"; the load below names it after "::".
    ASSERT_TRUE(writer.Add("music/tone.mp3", test::ReadBytes(folder.File("tone.mp3"))));
    ASSERT_TRUE(writer.WriteTo(folder.File("Sounds.fsp")));
    CSound sound(audio);
    // The archive name, then "::", then the member path; the password goes with the load.
    ASSERT_TRUE(sound.Load("Sounds.fsp::music/tone.mp3", "pw"));
    ASSERT_TRUE(sound.PlayLooped());
    // 4 × 0.2 × 100 = 80 passes, about 800 ms, or four tone lengths.
    ASSERT_TRUE(WaitPasses(4 * kToneSeconds * 100));
    EXPECT_TRUE(sound.IsPlaying());
    ASSERT_TRUE(sound.Stop());
    // On these kinds IsPlaying is false right after Stop, with no wait needed.
    EXPECT_FALSE(sound.IsPlaying());
    ASSERT_TRUE(WaitPasses(30));
    const auto samples = FinishOutput();
    EXPECT_GT(test::LoudFrames(samples), 2 * kToneFrames);
    EXPECT_GT(test::SilentTailFrames(samples), kToneFrames);
}

TEST_P(Mp3PlaybackTest, PauseHoldsAndPlayResumes) {
    CSound sound(audio);
    ASSERT_TRUE(sound.Load("tone.mp3", ""));
    ASSERT_TRUE(sound.Play());
    // Paused straight after starting, so at most a little of the sound has played.
    ASSERT_TRUE(sound.Pause());
    EXPECT_FALSE(sound.IsPlaying());
    // 2 × 0.2 × 100 = 40 passes, about 400 ms.
    ASSERT_TRUE(WaitPasses(2 * kToneSeconds * 100));  // longer than the sound: it must still be held
    ASSERT_TRUE(sound.Play());
    EXPECT_TRUE(sound.IsPlaying());
    ASSERT_TRUE(test::WaitFor([&] { return !sound.IsPlaying(); }));
    const auto samples = FinishOutput();
    // No upper bound is checked here, only that the whole sound was heard.
    EXPECT_GT(test::LoudFrames(samples), kToneFrames * 8 / 10);  // the whole sound was heard in the end
}

// MP3 tests run only on kinds 1 and 3.
INSTANTIATE_TEST_SUITE_P(DeviceKinds, Mp3PlaybackTest, testing::Values(1, 3));

}  // namespace
}  // namespace tavn
