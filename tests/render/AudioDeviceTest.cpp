// The audio device: driver codes, names, the listener and the sounds' loading rules.
#include "base/SystemServices.h"
#include "render/AudioTestOutput.h"
#include "render/CAudio.h"
#include "render/CSound.h"
#include "support/TestFolder.h"
#include "sys/rar/RarWriter.h"

#include <AL/al.h>
#include <gtest/gtest.h>

namespace tavn {
namespace {

// Members are built in declaration order, so services and selection exist before audio, which
// takes both.
class AudioDeviceTest : public testing::Test {
protected:
    // Calling WaveOutputFile first installs the wave-writer configuration, which has to be in
    // place before any device opens OpenAL.
    AudioDeviceTest() { test::WaveOutputFile(); }  // the file-writer output, before any device

    test::TestFolder folder;
    test::FakeClock clock;
    // Reports made by the audio code land here, and the tests read them through LastReport.
    SystemServices services{clock};
    // Holds the default archive name that sound loads fall back to, as set with SetArchiveName.
    ArchiveSelection selection;
    CAudio audio{services, selection};
};

TEST_F(AudioDeviceTest, CodesOutOfRangeAreReportedAndMakeNoDevice) {
    // Only codes 1 to 3 make a device; 0, -1 and 4 each leave no device and driver 0.
    for (int code : {0, -1, 4}) {
        EXPECT_FALSE(audio.Create(code)) << code;
        EXPECT_NE(services.LastReport().find("CVideoDevice"), std::string::npos);
        EXPECT_NE(services.LastReport().find("Invalid requested driver"), std::string::npos);
        EXPECT_FALSE(audio.Exists());
        EXPECT_EQ(audio.Driver(), 0);
    }
}

TEST_F(AudioDeviceTest, EachCodeHasItsName) {
    struct Expected { int code; const char* name; bool listener; };
    // Of the three codes, only 1 creates a listener.
    for (const Expected& e : {Expected{1, "DirectSound3D", true}, Expected{2, "DirectSound", false},
                              Expected{3, "WinMultiMedia", false}}) {
        ASSERT_TRUE(audio.Create(e.code)) << e.code;
        EXPECT_EQ(audio.Driver(), e.code);
        EXPECT_EQ(audio.DriverName(), e.name);
        EXPECT_EQ(audio.ListenerExists(), e.listener);
        audio.TeardownAudioDevice();
        EXPECT_FALSE(audio.Exists());
    }
}

TEST_F(AudioDeviceTest, ASecondSoundLayerIsRefused) {
    ASSERT_TRUE(audio.Create(1));
    // The refused second Create leaves the first device in place, which is why its name is still
    // the code 1 name.
    EXPECT_FALSE(audio.Create(2));
    EXPECT_EQ(audio.DriverName(), "DirectSound3D");
}

TEST_F(AudioDeviceTest, TheListenerFollowsTheCameraInOpenAlsAxes) {
    struct Case { int code; irr::core::vector3df camera; float x, y, z; };
    // Device 1 turns the camera (1.5, 2, 3) into (1.5, 2, -3). Device 2 has no listener to move,
    // so OpenAL's listener stays at zero.
    for (const Case& c : {Case{1, {1.5f, 2.0f, 3.0f}, 1.5f, 2.0f, -3.0f}, Case{2, {1.5f, 2.0f, 3.0f}, 0.0f, 0.0f, 0.0f}}) {
        ASSERT_TRUE(audio.Create(c.code));
        audio.MoveListener(c.camera);
        // The 9s are overwritten by the OpenAL query, so a reading of zero shows the listener was
        // not moved, not that the query failed.
        float x = 9, y = 9, z = 9;
        alGetListener3f(AL_POSITION, &x, &y, &z);
        EXPECT_FLOAT_EQ(x, c.x) << c.code;
        EXPECT_FLOAT_EQ(y, c.y) << c.code;
        EXPECT_FLOAT_EQ(z, c.z) << c.code;  // the engine's z runs the other way
        audio.TeardownAudioDevice();
    }
}

TEST_F(AudioDeviceTest, ServiceThreadRunsWhileTheDeviceExists) {
    ASSERT_TRUE(audio.Create(2));
    // The pass count keeps climbing only while a device exists.
    EXPECT_TRUE(test::WaitFor([&] { return audio.ServicePasses() >= 3; }));
    audio.TeardownAudioDevice();
    const uint64_t passes = audio.ServicePasses();
    // A second read equal to the first shows the count stopped with the teardown.
    EXPECT_EQ(audio.ServicePasses(), passes);
}

TEST_F(AudioDeviceTest, ThreeDimensionalOnlyForMonoSoundsOnA3DDevice) {
    test::WriteBytes(folder.File("mono.wav"), test::MakeToneWave(22050, 1, 0.05));
    test::WriteBytes(folder.File("stereo.wav"), test::MakeToneWave(22050, 2, 0.05));
    ASSERT_TRUE(audio.Create(1));
    CSound mono(audio), stereo(audio), plain(audio);
    // The "(3D)" marker is accepted before or after the name and is removed from the kept name.
    // Only a mono sound on device 1 becomes positional; a stereo sound, an unmarked sound and
    // device 2's sounds do not.
    ASSERT_TRUE(mono.Load("(3D)mono.wav", ""));
    ASSERT_TRUE(stereo.Load("stereo.wav(3D)", ""));
    ASSERT_TRUE(plain.Load("mono.wav", ""));
    EXPECT_TRUE(mono.Positional());
    EXPECT_EQ(mono.Name(), "mono.wav");
    EXPECT_FALSE(stereo.Positional());
    EXPECT_EQ(stereo.Name(), "stereo.wav");
    EXPECT_FALSE(plain.Positional());
    audio.TeardownAudioDevice();
    ASSERT_TRUE(audio.Create(2));
    CSound noListener(audio);
    ASSERT_TRUE(noListener.Load("(3D)mono.wav", ""));
    EXPECT_FALSE(noListener.Positional());
}

TEST_F(AudioDeviceTest, SoundsComeFromDiskNamedArchivesAndTheDefaultArchive) {
    const std::vector<uint8_t> tone = test::MakeToneWave(22050, 1, 0.05);
    sys::rar::RarWriteOptions options;
    // The archive is written with a password, so loads from it must pass "pw".
    options.password = "pw";
    sys::rar::RarWriter writer(options);
    ASSERT_TRUE(writer.Add("sfx/click.wav", tone));
    ASSERT_TRUE(writer.WriteTo(folder.File("Sounds.fsp")));
    selection.SetArchiveName("Sounds.fsp");
    test::WriteBytes(folder.File("loose.wav"), tone);
    ASSERT_TRUE(audio.Create(2));
    CSound sound(audio);
    EXPECT_TRUE(sound.Load("loose.wav", ""));
    EXPECT_TRUE(sound.Load("Sounds.fsp::sfx/click.wav", "pw"));
    // A bare name falls through to the default archive set on selection, and is matched there
    // without regard to case.
    EXPECT_TRUE(sound.Load("SFX/CLICK.WAV", "pw"));  // default archive, names without regard to case
    EXPECT_EQ(sound.SoundKind(), CSound::Kind::Wav);
    // A failed load also drops the sound loaded before, leaving kind None.
    EXPECT_FALSE(sound.Load("sfx/missing.wav", "pw"));
    EXPECT_EQ(sound.SoundKind(), CSound::Kind::None);
    EXPECT_FALSE(sound.Load("Sounds.fsp::sfx/click.wav", "wrong"));
    // Play fails because the last load failed.
    EXPECT_FALSE(sound.Play());
}

TEST_F(AudioDeviceTest, OnlyWavAndMp3Endings) {
    const std::vector<uint8_t> tone = test::MakeToneWave(22050, 1, 0.05);
    test::WriteBytes(folder.File("tone.WAV"), tone);
    test::WriteBytes(folder.File("tone.ogg"), tone);
    // The .mp3 file holds WAV bytes, so the failure comes from the decoder rather than the ending;
    // .ogg is refused for its ending.
    test::WriteBytes(folder.File("tone.mp3"), tone);  // WAV bytes: no MP3 frames in it
    ASSERT_TRUE(audio.Create(3));
    CSound sound(audio);
    EXPECT_TRUE(sound.Load("tone.WAV", ""));
    EXPECT_FALSE(sound.Load("tone.ogg", ""));
    EXPECT_FALSE(sound.Load("tone.mp3", ""));
    EXPECT_EQ(sound.SoundKind(), CSound::Kind::None);
}

TEST_F(AudioDeviceTest, UnplayableFormatsFailToLoad) {
    std::vector<uint8_t> wave = test::MakeToneWave(22050, 1, 0.05);
    // Byte 22 is the channel-count field in the header MakeToneWave writes (4 + 4 + 8 + 4 + 2
    // bytes in).
    wave[22] = 3;  // three channels, block align still 2
    test::WriteBytes(folder.File("odd.wav"), wave);
    ASSERT_TRUE(audio.Create(2));
    CSound sound(audio);
    EXPECT_FALSE(sound.Load("odd.wav", ""));
}

TEST_F(AudioDeviceTest, WithoutADeviceAWavLoadIsReported) {
    test::WriteBytes(folder.File("tone.wav"), test::MakeToneWave(22050, 1, 0.05));
    ASSERT_TRUE(test::MakeToneMp3(folder.File("tone.mp3"), 0.1));
    CSound sound(audio);
    // With no device created, the WAV load fails and is reported with the same driver text used
    // for bad codes; the MP3 load fails too.
    EXPECT_FALSE(sound.Load("tone.wav", ""));
    EXPECT_NE(services.LastReport().find("CAudio"), std::string::npos);
    EXPECT_NE(services.LastReport().find("Invalid requested driver"), std::string::npos);
    EXPECT_FALSE(sound.Load("tone.mp3", ""));
    EXPECT_FALSE(sound.Play());
}

TEST_F(AudioDeviceTest, SoundsOutliveTheDeviceHarmlessly) {
    test::WriteBytes(folder.File("tone.wav"), test::MakeToneWave(22050, 1, 0.05));
    ASSERT_TRUE(audio.Create(1));
    CSound sound(audio);
    ASSERT_TRUE(sound.Load("tone.wav", ""));
    audio.TeardownAudioDevice();
    // Teardown empties sounds that are still alive, so they report None and refuse to play
    // afterwards.
    EXPECT_EQ(sound.SoundKind(), CSound::Kind::None);
    EXPECT_FALSE(sound.Play());
    EXPECT_FALSE(sound.IsPlaying());
}

}  // namespace
}  // namespace tavn
