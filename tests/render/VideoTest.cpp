// Video items: MPEG elementary streams through libmpeg2 and AVI files through FFmpeg, made with
// ffmpeg for each test.
#include "support/TestFolder.h"
#include "render/CVideo.h"
#include "sys/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace tavn {
namespace {

constexpr int kFrames = 10;  // frames in a video of 0.4 seconds

class VideoTest : public testing::Test {
protected:
    // Makes a 64x48 test picture video at 25 frames a second with ffmpeg; extra options pick the codecs.
    bool Make(const std::string& name, const std::string& options, bool withSound = false, double seconds = 0.4) {
        std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 ";
        if (withSound) command += "-f lavfi -i sine=frequency=440:sample_rate=22050 ";
        command += "-t " + std::to_string(seconds) + " " + options + " '" + folder.File(name) +
                   "' < /dev/null";
        return std::system(command.c_str()) == 0;
    }

    // Reads every frame to the end; the number of frames delivered.
    int PlayToEnd() {
        int frames = video.FrameReady() ? 1 : 0;
        for (int guard = 0; guard < 1000 && !video.Finished(); ++guard)
            if (video.NextFrame()) ++frames;
        return frames;
    }

    test::TestFolder folder;
    ArchiveSelection selection;
    CVideo video{selection};
};

TEST_F(VideoTest, MpegEndingIsComparedWithoutRegardToCase) {
    ASSERT_TRUE(Make("clip.MPG", "-c:v mpeg1video -f mpeg1video"));
    ASSERT_TRUE(video.Open("clip.MPG", false));
    EXPECT_EQ(video.VideoKind(), CVideo::Kind::Mpeg);
    EXPECT_EQ(video.Width(), 64);
    EXPECT_EQ(video.Height(), 48);
    EXPECT_TRUE(video.FrameReady());
    EXPECT_EQ(video.FrameIndex(), 1);
    ASSERT_EQ(video.Frame().size(), 64u * 48u);
    const std::set<uint32_t> colours(video.Frame().begin(), video.Frame().end());
    EXPECT_GT(colours.size(), 8u);  // a real picture, not a blank buffer
    EXPECT_EQ(PlayToEnd(), kFrames);  // the last frames too
    EXPECT_TRUE(video.Finished());
    EXPECT_FALSE(video.NextFrame());
}

TEST_F(VideoTest, Mpeg2FromTheDefaultArchiveInMemory) {
    ASSERT_TRUE(Make("clip.m2v", "-c:v mpeg2video -f mpeg2video"));
    sys::rar::RarWriteOptions options;
    options.password = "pw";
    sys::rar::RarWriter writer(options);
    ASSERT_TRUE(writer.Add("video/clip.m2v", test::ReadBytes(folder.File("clip.m2v"))));
    ASSERT_TRUE(writer.WriteTo(folder.File("Data.fsp")));
    selection.SetArchiveName("Data.fsp");
    selection.SetPassword("pw");
    ASSERT_TRUE(video.Open("video/clip.m2v", true));
    EXPECT_EQ(video.Width(), 64);
    EXPECT_EQ(PlayToEnd(), kFrames);  // the last frames too
    EXPECT_FALSE(video.Open("video/missing.m2v", true));
    EXPECT_FALSE(video.IsOpen());
}

TEST_F(VideoTest, AviWithPcmSoundKeepsTheWholeTrack) {
    ASSERT_TRUE(Make("clip.avi", "-c:v msmpeg4v2 -c:a pcm_s16le", true));
    ASSERT_TRUE(video.Open("clip.avi", true));
    EXPECT_EQ(video.VideoKind(), CVideo::Kind::Avi);
    EXPECT_EQ(video.Width(), 64);
    EXPECT_EQ(video.Height(), 48);
    EXPECT_TRUE(video.FrameReady());
    EXPECT_EQ(video.Sound(), CVideo::SoundTrack::Pcm);
    EXPECT_GT(video.SoundBytes().size(), 0u);
    EXPECT_EQ(video.SoundBytes().size(), video.SoundBytesTotal());
    EXPECT_EQ(PlayToEnd(), kFrames);
    EXPECT_TRUE(video.Finished());
}

TEST_F(VideoTest, AviMp3SoundIsReadOneChunkPerFrame) {
    ASSERT_TRUE(Make("clip.avi", "-c:v msmpeg4v2 -c:a libmp3lame -b:a 160k", true, 6.0));
    ASSERT_TRUE(video.Open("clip.avi", false));
    ASSERT_EQ(video.Sound(), CVideo::SoundTrack::Mp3);
    ASSERT_GT(video.SoundBytesTotal(), 5u * 22050u);  // more than is read at open
    // Four seconds' worth at open, and one more with the first frame's update.
    EXPECT_EQ(video.SoundBytes().size(), 5u * 22050u);
    video.NextFrame();
    EXPECT_EQ(video.SoundBytes().size(), std::min<size_t>(6u * 22050u, video.SoundBytesTotal()));
    PlayToEnd();
    EXPECT_EQ(video.SoundBytes().size(), video.SoundBytesTotal());
}

TEST_F(VideoTest, RefusesWhatItCannotPlay) {
    test::WriteText(folder.File("noise.mpg"), std::string(10000, 'x'));
    ASSERT_TRUE(Make("clip.mp4", "-c:v mpeg4"));
    ASSERT_TRUE(Make("sound.avi", "-map 1 -c:a pcm_s16le", true));
    for (const char* name : {"noise.mpg", "clip.mp4", "sound.avi", "missing.avi", "missing.mpg"}) {
        EXPECT_FALSE(video.Open(name, false)) << name;
        EXPECT_FALSE(video.IsOpen()) << name;
        EXPECT_FALSE(video.NextFrame()) << name;
    }
}

}  // namespace
}  // namespace tavn
