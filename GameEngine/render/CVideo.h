// A video item: an MPEG-1 or MPEG-2 elementary stream decoded by libmpeg2 into 32-bit RGB frames,
// or an AVI file decoded through FFmpeg with its PCM or MP3 sound track kept in memory. Opening
// decodes the first frame; each NextFrame decodes the next.
#pragma once

#include "archive/ArchiveSelection.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct mpeg2dec_s;
struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace tavn {

class CVideo {
public:
    enum class Kind { None, Mpeg, Avi };
    enum class SoundTrack { None, Pcm, Mp3 };

    explicit CVideo(const ArchiveSelection& selection);
    ~CVideo();
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;

    // Opens the file (".mpg", ".mpeg", ".m1v", ".m2v" or ".avi", without regard to case) and decodes
    // its first frame; with inMemory an MPEG file is read whole, from disk or from an archive.
    bool Open(const std::string& name, bool inMemory);
    bool NextFrame();   // true when a new frame is ready
    void Close();

    Kind VideoKind() const { return kind_; }
    bool IsOpen() const { return open_; }
    bool FrameReady() const { return frameReady_; }
    bool Finished() const { return finished_; }
    int FrameIndex() const { return frameIndex_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    // The current frame: Width() times Height() pixels of 32 bits, rows top down; empty before one.
    const std::vector<uint32_t>& Frame() const { return frame_; }
    SoundTrack Sound() const { return sound_; }
    const std::vector<uint8_t>& SoundBytes() const { return soundBytes_; }  // read so far
    size_t SoundBytesTotal() const { return soundTotal_; }                  // the whole track

private:
    static constexpr size_t kReadBufferBytes = 4096;  // MPEG data fed to the decoder at a time

    bool OpenMpeg(const std::string& name, bool inMemory);
    bool OpenAvi(const std::string& name);
    bool NextMpegFrame();
    bool NextAviFrame();
    size_t ReadMpegData();           // the next bytes into the read buffer
    void CopyMpegFrame(const uint8_t* rgb);
    bool DecodeAviFrame();           // the next video frame into frame_
    void ReadAviSound(const std::string& name);

    const ArchiveSelection& selection_;  // the default archive and password
    Kind kind_ = Kind::None;
    bool open_ = false;
    bool frameReady_ = false;
    bool finished_ = false;
    int frameIndex_ = 0;                 // frames delivered (MPEG) or the next to fetch (AVI)
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::vector<uint32_t> frame_;        // the current frame

    mpeg2dec_s* mpeg_ = nullptr;         // MPEG decoder
    std::FILE* file_ = nullptr;          // MPEG file read as it plays
    std::vector<uint8_t> memory_;        // MPEG file read whole
    size_t memoryPosition_ = 0;
    std::vector<uint8_t> readBuffer_;    // bytes handed to the decoder
    bool endCodeFed_ = false;            // the closing end code went in after the data

    AVFormatContext* format_ = nullptr;  // AVI file
    AVCodecContext* codec_ = nullptr;    // its video decoder
    AVFrame* decoded_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;       // to 32-bit RGB
    int videoStream_ = -1;
    int64_t frameCount_ = 0;             // the video stream's length in frames (0: unknown)
    bool demuxEnded_ = false;
    SoundTrack sound_ = SoundTrack::None;
    std::vector<uint8_t> soundBytes_;    // the sound track read so far
    std::vector<uint8_t> soundPending_;  // MP3 bytes still to be read, a chunk per frame
    size_t soundTotal_ = 0;
    size_t soundChunk_ = 0;              // MP3 bytes read per frame: one second's samples value
};

}  // namespace tavn
