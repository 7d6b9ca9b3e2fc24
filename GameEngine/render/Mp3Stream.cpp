// One MP3 sound streamed into OpenAL.
#include "render/Mp3Stream.h"

#include <AL/al.h>
#include <mpg123.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace tavn {
namespace {

// mpg123_init must run before any decoder is made; call_once makes it run exactly once per
// process, even when several streams open at the same time on different threads.
void StartDecoderLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// Makes a quiet decoder that may only output signed 16-bit samples, mono or stereo, at any rate
// the library lists. Every file therefore decodes to the layout that AL_FORMAT_MONO16 or
// AL_FORMAT_STEREO16 expects. Returns null when mpg123_new fails.
mpg123_handle* NewDecoder() {
    StartDecoderLibrary();
    int error = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &error);
    if (decoder == nullptr) return nullptr;
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears every allowed format first, so the loop below defines the complete set.
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return decoder;
}

// These are the reader callbacks handed to mpg123_replace_reader_handle. The handle is the
// Mp3Stream passed to mpg123_open_handle. They run inside decoder calls that already hold mutex_,
// which is why ReadMemory and SeekMemory do not lock.
ssize_t ReadCallback(void* handle, void* destination, size_t count) {
    return static_cast<Mp3Stream*>(handle)->ReadMemory(destination, count);
}

off_t SeekCallback(void* handle, off_t offset, int whence) {
    return static_cast<Mp3Stream*>(handle)->SeekMemory(static_cast<long>(offset), whence);
}

}  // namespace

Mp3Stream::~Mp3Stream() { Close(); }

bool Mp3Stream::OpenFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Reopening releases the previous decoder, source and buffers first.
    Close();
    decoder_ = NewDecoder();
    if (decoder_ == nullptr || mpg123_open(decoder_, path.c_str()) != MPG123_OK) {
        Close();
        return false;
    }
    return FinishOpen();
}

bool Mp3Stream::OpenMemory(std::vector<uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    Close();
    // The bytes must be in place before mpg123_open_handle reads through ReadCallback. The decoder
    // keeps `this` as its handle, so the object must stay where it is while open.
    memory_ = std::move(bytes);
    memoryPosition_ = 0;
    decoder_ = NewDecoder();
    if (decoder_ == nullptr || mpg123_replace_reader_handle(decoder_, ReadCallback, SeekCallback, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder_, this) != MPG123_OK) {
        Close();
        return false;
    }
    return FinishOpen();
}

long Mp3Stream::ReadMemory(void* destination, size_t count) {
    // memoryPosition_ never exceeds the size, because SeekMemory checks the range. At the end,
    // available is 0 and the read returns 0, which the decoder takes as the end of the file.
    const size_t available = memory_.size() - memoryPosition_;
    const size_t taken = std::min(count, available);
    std::memcpy(destination, memory_.data() + memoryPosition_, taken);
    memoryPosition_ += taken;
    return static_cast<long>(taken);
}

// Any whence other than SEEK_CUR or SEEK_END counts from 0. Example: size 1000, position 400,
// SEEK_CUR with -500 gives a target of -100, so it returns -1 and leaves the position unchanged.
long Mp3Stream::SeekMemory(long offset, int whence) {
    long base = 0;
    if (whence == SEEK_CUR) base = static_cast<long>(memoryPosition_);
    if (whence == SEEK_END) base = static_cast<long>(memory_.size());
    const long target = base + offset;
    if (target < 0 || target > static_cast<long>(memory_.size())) return -1;
    memoryPosition_ = static_cast<size_t>(target);
    return target;
}

bool Mp3Stream::FinishOpen() {
    int channels = 0;
    int encoding = 0;
    // mpg123_getformat reads into the stream far enough to learn the rate and channel count.
    if (mpg123_getformat(decoder_, &rate_, &channels, &encoding) != MPG123_OK || rate_ <= 0) {
        Close();
        return false;
    }
    // Pins the output to this one rate and channel count, because alBufferData is always told
    // format_ and rate_.
    mpg123_format_none(decoder_);
    mpg123_format(decoder_, rate_, channels, MPG123_ENC_SIGNED_16);
    format_ = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // Discards any earlier OpenAL error, so the check below reflects only these two generation
    // calls.
    alGetError();
    alGenSources(1, &source_);
    alGenBuffers(static_cast<ALsizei>(kBufferCount), buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        Close();
        return false;
    }
    // A relative source keeps its default position at the origin, so the sound stays at the
    // listener.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    scratch_.resize(kBufferBytes);
    return true;
}

bool Mp3Stream::FillBuffer(ALuint buffer) {
    size_t filled = 0;
    // The flag starts true, so the first MPG123_DONE may rewind. If a rewind is followed by DONE
    // with nothing decoded, the loop ends instead of seeking for ever.
    bool decodedSinceRewind = true;  // a file that decodes nothing must not loop for ever
    while (filled < kBufferBytes && !ended_) {
        size_t done = 0;
        const int result = mpg123_read(decoder_, scratch_.data() + filled, kBufferBytes - filled, &done);
        filled += done;
        if (done > 0) decodedSinceRewind = true;
        // Any result other than these two ends decoding for this pass, unless the looping rewind
        // below succeeds.
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT) continue;
        if (looping_ && result == MPG123_DONE && decodedSinceRewind && mpg123_seek(decoder_, 0, SEEK_SET) >= 0) {
            decodedSinceRewind = false;
            continue;
        }
        ended_ = true;
    }
    // Nothing decoded means nothing is queued. Play stops priming at the first such buffer, and
    // Service leaves that buffer off the queue. A buffer holds 16384 bytes: at 44100 Hz stereo
    // that is 4096 frames, about 93 ms.
    if (filled == 0) return false;
    alBufferData(buffer, format_, scratch_.data(), static_cast<ALsizei>(filled), static_cast<ALsizei>(rate_));
    alSourceQueueBuffers(source_, 1, &buffer);
    return true;
}

void Mp3Stream::ClearQueue() {
    // Stopping marks every queued buffer as processed, which lets AL_BUFFER 0 detach them all.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
}

void Mp3Stream::Play(bool looping) {
    std::lock_guard lock(mutex_);
    if (decoder_ == nullptr) return;
    ClearQueue();
    mpg123_seek(decoder_, 0, SEEK_SET);
    looping_ = looping;
    ended_ = false;
    // Primes up to all four buffers, about 0.37 s at 44100 Hz stereo. A short sound may fill
    // fewer.
    for (ALuint buffer : buffers_)
        if (!FillBuffer(buffer)) break;
    alSourcePlay(source_);
    state_ = State::Playing;
}

void Mp3Stream::Pause() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Playing) return;
    alSourcePause(source_);
    state_ = State::Paused;
}

void Mp3Stream::Resume() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Paused) return;
    alSourcePlay(source_);
    state_ = State::Playing;
}

void Mp3Stream::Stop() {
    std::lock_guard lock(mutex_);
    if (decoder_ == nullptr) return;
    ClearQueue();
    looping_ = false;
    state_ = State::Stopped;
}

bool Mp3Stream::IsPlaying() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Playing;
}

// Refills each processed buffer in place. A buffer that decodes nothing stays off the queue, so
// the queue shrinks as the sound ends. Pause returns early here, so a paused source is never
// restarted.
void Mp3Stream::Service() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Playing) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        FillBuffer(buffer);
    }
    ALint queued = 0;
    ALint sourceState = AL_STOPPED;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source_, AL_SOURCE_STATE, &sourceState);
    if (sourceState == AL_PLAYING) return;
    if (queued > 0) {
        alSourcePlay(source_);  // ran dry before the refill: carry on
        return;
    }
    // Reached only when the source has stopped and nothing is queued: a finished one-shot sound,
    // or a loop that decodes nothing.
    state_ = State::Stopped;
}

// Callers already hold mutex_, or it is the destructor, so Close does not lock. The decoder goes
// before memory_, the bytes it reads from.
void Mp3Stream::Close() {
    if (source_ != 0) {
        ClearQueue();
        alDeleteSources(1, &source_);
        alDeleteBuffers(static_cast<ALsizei>(kBufferCount), buffers_.data());
    }
    source_ = 0;
    buffers_ = {};
    if (decoder_ != nullptr) {
        mpg123_close(decoder_);
        mpg123_delete(decoder_);
    }
    decoder_ = nullptr;
    memory_.clear();
    state_ = State::Stopped;
}

}  // namespace tavn
