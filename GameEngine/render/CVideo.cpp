// A video item on libmpeg2 and FFmpeg.
#include "render/CVideo.h"

#include "render/SoundSource.h"
#include "text/TextUtilities.h"

#include <inttypes.h>
extern "C" {
#include <mpeg2dec/mpeg2.h>
#include <mpeg2dec/mpeg2convert.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace tavn {
namespace {

constexpr size_t kMp3ChunksAtOpen = 4;  // MP3 sound read at open: four chunks
constexpr uint8_t kSequenceEnd[] = {0x00, 0x00, 0x01, 0xb7};  // MPEG sequence end code

// Matches the name's ending regardless of case, so "CLIP.MPG" gives Mpeg and "intro.avi" gives
// Avi; any other ending gives None, and Open then fails.
CVideo::Kind KindOfName(const std::string& name) {
    for (const char* ending : {".mpg", ".mpeg", ".m1v", ".m2v"})
        if (EndsWithIgnoringCase(name, ending)) return CVideo::Kind::Mpeg;
    return EndsWithIgnoringCase(name, ".avi") ? CVideo::Kind::Avi : CVideo::Kind::None;
}

}  // namespace

CVideo::CVideo(const ArchiveSelection& selection) : selection_(selection) {}

CVideo::~CVideo() { Close(); }

// The kind comes only from the name's ending; `inMemory` matters only for MPEG, while an AVI is
// always opened by name through FFmpeg.
bool CVideo::Open(const std::string& name, bool inMemory) {
    switch (KindOfName(name)) {
    case Kind::Mpeg:
        return OpenMpeg(name, inMemory);
    case Kind::Avi:
        return OpenAvi(name);
    case Kind::None:
        break;
    }
    return false;
}

// Close comes first so a previously open video's decoder, file or memory is released. In memory,
// the whole file is fetched through FindSoundSource with the selection's archive and password;
// otherwise it is streamed from the file.
bool CVideo::OpenMpeg(const std::string& name, bool inMemory) {
    Close();
    if (inMemory) {
        SoundSource source = FindSoundSource(name, selection_, selection_.password, true);
        if (!source.found) return false;
        memory_ = std::move(source.bytes);
    } else {
        file_ = std::fopen(name.c_str(), "rb");
        if (file_ == nullptr) return false;
    }
    mpeg_ = mpeg2_init();
    if (mpeg_ == nullptr) {
        Close();
        return false;
    }
    // The buffer, kind and open flag must be set before NextFrame, which returns false when not
    // open, chooses its path by kind_, and reads into the buffer's full size.
    readBuffer_.resize(kReadBufferBytes);
    kind_ = Kind::Mpeg;
    open_ = true;
    // The first frame is decoded at once so that the sequence header, and with it the video's
    // size, is known before Open returns.
    NextFrame();
    const mpeg2_info_t* info = mpeg2_info(mpeg_);
    if (info->sequence == nullptr) {
        Close();
        return false;
    }
    width_ = static_cast<int>(info->sequence->width);
    height_ = static_cast<int>(info->sequence->height);
    name_ = name;
    return true;
}

// Fills the read buffer from the file, or copies at most the bytes left in memory and advances the
// position; 0 means the data is exhausted.
size_t CVideo::ReadMpegData() {
    if (file_ != nullptr) return std::fread(readBuffer_.data(), 1, readBuffer_.size(), file_);
    const size_t count = std::min(readBuffer_.size(), memory_.size() - memoryPosition_);
    std::memcpy(readBuffer_.data(), memory_.data() + memoryPosition_, count);
    memoryPosition_ += count;
    return count;
}

bool CVideo::NextFrame() {
    frameReady_ = false;
    if (!open_) return false;
    return kind_ == Kind::Mpeg ? NextMpegFrame() : NextAviFrame();
}

// Feeds data to the parser until it reports a picture ready to display; each call returns at most
// one new frame.
bool CVideo::NextMpegFrame() {
    for (;;) {
        const mpeg2_state_t state = mpeg2_parse(mpeg_);
        if (state == STATE_BUFFER) {
            size_t count = ReadMpegData();
            // The first empty read feeds the end code once, so the last pictures are released; the
            // next empty read ends the stream for good.
            if (count == 0 && !endCodeFed_) {
                // The decoder holds the last pictures until it sees a following start code.
                std::memcpy(readBuffer_.data(), kSequenceEnd, sizeof kSequenceEnd);
                count = sizeof kSequenceEnd;
                endCodeFed_ = true;
            }
            if (count == 0) {
                finished_ = true;
                return false;
            }
            mpeg2_buffer(mpeg_, readBuffer_.data(), readBuffer_.data() + count);
        } else if (state == STATE_SEQUENCE) {
            // Each sequence header switches output to 32-bit RGB, so plane 0 of a display buffer
            // holds width times height four-byte pixels, as CopyMpegFrame expects.
            mpeg2_convert(mpeg_, mpeg2convert_rgb32, nullptr);
        } else if (state == STATE_SLICE || state == STATE_END || state == STATE_INVALID_END) {
            const mpeg2_info_t* info = mpeg2_info(mpeg_);
            // Early slices may come before any picture is ready for display; the loop then keeps
            // parsing.
            if (info->display_fbuf != nullptr && info->sequence != nullptr) {
                width_ = static_cast<int>(info->sequence->width);
                height_ = static_cast<int>(info->sequence->height);
                CopyMpegFrame(info->display_fbuf->buf[0]);
                ++frameIndex_;
                frameReady_ = true;
                return true;
            }
        }
    }
}

// Assumes rows are packed with no padding: a 320 by 240 picture copies 76800 pixels, 307200 bytes.
void CVideo::CopyMpegFrame(const uint8_t* rgb) {
    frame_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    std::memcpy(frame_.data(), rgb, frame_.size() * sizeof(uint32_t));
}

// Any failure after the input is opened goes through Close, which releases whatever of the
// demuxer, codec, frame and packet was allocated.
bool CVideo::OpenAvi(const std::string& name) {
    Close();
    if (avformat_open_input(&format_, name.c_str(), nullptr, nullptr) != 0) return false;
    const AVCodec* decoder = nullptr;
    if (avformat_find_stream_info(format_, nullptr) < 0 ||
        (videoStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0)) < 0) {
        Close();
        return false;
    }
    const AVStream* stream = format_->streams[videoStream_];
    codec_ = avcodec_alloc_context3(decoder);
    decoded_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (codec_ == nullptr || decoded_ == nullptr || packet_ == nullptr ||
        avcodec_parameters_to_context(codec_, stream->codecpar) < 0 || avcodec_open2(codec_, decoder, nullptr) < 0) {
        Close();
        return false;
    }
    // nb_frames may be 0 when the container gives no count; the end is then found only when
    // decoding stops yielding frames.
    frameCount_ = stream->nb_frames;
    width_ = stream->codecpar->width;
    height_ = stream->codecpar->height;
    ReadAviSound(name);
    kind_ = Kind::Avi;
    name_ = name;
    open_ = true;
    // An AVI with no decodable first frame fails to open.
    if (!NextFrame()) {
        Close();
        return false;
    }
    return true;
}

// The sound track is read through its own reader so that the video's packets stay in order.
void CVideo::ReadAviSound(const std::string& name) {
    AVFormatContext* sound = nullptr;
    if (avformat_open_input(&sound, name.c_str(), nullptr, nullptr) != 0) return;
    // A separate demuxer context is used here, so reading the whole sound track does not disturb
    // the video reader's position.
    const int index = avformat_find_stream_info(sound, nullptr) < 0
                          ? -1
                          : av_find_best_stream(sound, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index >= 0) {
        const AVCodecParameters* parameters = sound->streams[index]->codecpar;
        const bool pcm = parameters->codec_id == AV_CODEC_ID_PCM_S16LE || parameters->codec_id == AV_CODEC_ID_PCM_U8;
        const bool mp3 = parameters->codec_id == AV_CODEC_ID_MP3;
        std::vector<uint8_t> track;
        AVPacket* packet = av_packet_alloc();
        // Packets are gathered only for PCM or MP3 tracks; for any other codec the loop does not
        // run and sound_ stays None.
        while (packet != nullptr && (pcm || mp3) && av_read_frame(sound, packet) >= 0) {
            if (packet->stream_index == index) track.insert(track.end(), packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        // soundTotal_ records the track's full size even when no sound is kept.
        soundTotal_ = track.size();
        // PCM is kept whole at once. MP3 is split: with a sample rate of 22050, the first 88200
        // bytes are kept now and the rest wait in soundPending_.
        if (pcm && !track.empty()) {
            sound_ = SoundTrack::Pcm;
            soundBytes_ = std::move(track);
        } else if (mp3 && !track.empty() && parameters->sample_rate > 0) {
            sound_ = SoundTrack::Mp3;
            soundChunk_ = static_cast<size_t>(parameters->sample_rate);
            const size_t first = std::min(track.size(), kMp3ChunksAtOpen * soundChunk_);
            soundBytes_.assign(track.begin(), track.begin() + static_cast<long>(first));
            soundPending_.assign(track.begin() + static_cast<long>(first), track.end());
        }
    }
    avformat_close_input(&sound);
}

// The frame index advances even when decoding fails. The previous picture stays ready if frame_
// still holds one, so the last image remains shown after the end.
bool CVideo::NextAviFrame() {
    const bool fetched = DecodeAviFrame();
    ++frameIndex_;
    frameReady_ = fetched || !frame_.empty();
    if ((frameCount_ > 0 && frameIndex_ >= frameCount_) || !fetched) finished_ = true;
    // One chunk of pending MP3 bytes is released per frame: with chunks of 22050 and 50000
    // pending, successive frames add 22050, 22050 and then 5900.
    if (!soundPending_.empty()) {
        const size_t count = std::min(soundChunk_, soundPending_.size());
        soundBytes_.insert(soundBytes_.end(), soundPending_.begin(), soundPending_.begin() + static_cast<long>(count));
        soundPending_.erase(soundPending_.begin(), soundPending_.begin() + static_cast<long>(count));
    }
    return frameReady_;
}

// Receives a frame, and on EAGAIN reads another packet, sending only the video stream's packets.
// At the demuxer's end, a null packet flushes the decoder so buffered frames drain; once flushing
// is under way, any further non-frame result ends decoding.
bool CVideo::DecodeAviFrame() {
    for (;;) {
        const int received = avcodec_receive_frame(codec_, decoded_);
        if (received == 0) break;
        if (received != AVERROR(EAGAIN) || demuxEnded_) return false;
        if (av_read_frame(format_, packet_) < 0) {
            demuxEnded_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == videoStream_) avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
    }
    width_ = decoded_->width;
    height_ = decoded_->height;
    // The cached context is rebuilt only when size or format changes; it converts to BGRA at the
    // same size.
    scaler_ = sws_getCachedContext(scaler_, width_, height_, static_cast<AVPixelFormat>(decoded_->format), width_,
                                   height_, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) return false;
    frame_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(frame_.data())};
    // The stride is width times 4, so frame_ stays tightly packed, matching the MPEG path's
    // layout.
    const int strides[1] = {width_ * 4};
    sws_scale(scaler_, decoded_->data, decoded_->linesize, 0, height_, planes, strides);
    return true;
}

// Resets every member that either open path sets, so the same object can open another video after
// this call.
void CVideo::Close() {
    frameReady_ = false;
    if (mpeg_ != nullptr) mpeg2_close(mpeg_);
    mpeg_ = nullptr;
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    memory_.clear();
    memoryPosition_ = 0;
    endCodeFed_ = false;
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&decoded_);
    avcodec_free_context(&codec_);
    if (format_ != nullptr) avformat_close_input(&format_);
    videoStream_ = -1;
    frameCount_ = 0;
    demuxEnded_ = false;
    sound_ = SoundTrack::None;
    soundBytes_.clear();
    soundPending_.clear();
    soundTotal_ = 0;
    soundChunk_ = 0;
    frame_.clear();
    kind_ = Kind::None;
    open_ = false;
    finished_ = false;
    frameIndex_ = 0;
}

}  // namespace tavn
