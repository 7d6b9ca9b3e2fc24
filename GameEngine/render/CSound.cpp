// One loaded sound.
#include "render/CSound.h"

#include "base/SystemServices.h"
#include "render/CAudio.h"
#include "render/SoundSource.h"
#include "text/TextUtilities.h"

#include <AL/al.h>

#include <chrono>

namespace tavn {
namespace {

// The sound's kind is taken from its last four characters, so names shorter than that have no
// kind.
constexpr size_t kKindEndingLength = 4;  // ".wav" or ".mp3"

// The comparison ignores case, so "Boom.WAV" is a WAV and "x.Mp3" is an MP3. Any other ending
// gives None, and Load refuses it.
CSound::Kind KindOfName(const std::string& name) {
    if (name.size() < kKindEndingLength) return CSound::Kind::None;
    const std::string ending = name.substr(name.size() - kKindEndingLength);
    if (EqualsIgnoringCase(ending, ".mp3")) return CSound::Kind::Mp3;
    if (EqualsIgnoringCase(ending, ".wav")) return CSound::Kind::Wav;
    return CSound::Kind::None;
}

// The OpenAL format for the wave format, or 0 when OpenAL cannot play it.
ALenum SampleFormat(const WaveFormat& format) {
    // Refuses a header whose block size does not match its channels and sample width, or that
    // gives no rate. For example, 16-bit stereo must have blockAlign 2 * 2 = 4.
    if (format.blockAlign != format.channels * (format.bitsPerSample / 8) || format.samplesPerSecond == 0) return 0;
    if (format.channels == 1 && format.bitsPerSample == 8) return AL_FORMAT_MONO8;
    if (format.channels == 1 && format.bitsPerSample == 16) return AL_FORMAT_MONO16;
    if (format.channels == 2 && format.bitsPerSample == 8) return AL_FORMAT_STEREO8;
    if (format.channels == 2 && format.bitsPerSample == 16) return AL_FORMAT_STEREO16;
    return 0;
}

}  // namespace

CSound::CSound(CAudio& audio) : audio_(audio) {}

CSound::~CSound() { Reset(); }

// The sound leaves the device's list before its OpenAL objects are released, so the device does
// not reach a sound that is being torn down.
void CSound::Reset() {
    if (attached_) audio_.RemoveSound(this);
    attached_ = false;
    ReleaseOutput();
    name_.clear();
    format_ = {};
    positional_ = false;
    savedPosition_ = 0;
    paused_ = false;
    looping_ = false;
}

void CSound::ReleaseOutput() {
    // The wave-out thread is joined first because it keeps using source_; deleting the source
    // while it still ran would pull the source away from under it.
    EndWaveOut();
    mp3_.reset();
    if (source_ != 0) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
    if (buffer_ != 0) alDeleteBuffers(1, &buffer_);
    source_ = 0;
    buffer_ = 0;
    attached_ = false;
    kind_ = Kind::None;
}

bool CSound::Load(const std::string& requested, const std::string& password) {
    Reset();
    std::string name = requested;
    // The 3D marker is taken out of the name before the kind is judged and the name is stored.
    // "boom.wav(3D)" therefore loads as "boom.wav" and asks for a positional sound.
    const bool want3D = TakeSound3DMarker(name);
    // The name is kept even when loading fails further on.
    name_ = name;
    const Kind kind = KindOfName(name);
    if (kind == Kind::None) return false;
    SoundSource source = FindSoundSource(name, audio_.Selection(), password, kind == Kind::Wav);
    if (!source.found) return false;
    bool loaded = false;
    if (kind == Kind::Wav) {
        loaded = LoadWave(source.bytes, want3D);
    } else {
        mp3_ = std::make_unique<Mp3Stream>();
        // An MP3 found on disk is streamed from its path. One found in an archive is handed over
        // as bytes in memory.
        loaded = source.onDisk ? mp3_->OpenFile(source.path) : mp3_->OpenMemory(std::move(source.bytes));
        if (!loaded) mp3_.reset();
    }
    if (!loaded) return false;
    kind_ = kind;
    // Only a fully loaded sound joins the device's list, which its service calls reach.
    attached_ = true;
    audio_.AddSound(this);
    return true;
}

bool CSound::LoadWave(std::span<const uint8_t> file, bool want3D) {
    const auto header = ReadWaveHeader(file);
    if (!header) return false;
    // Checked only for WAV sounds, which pick the playing path by driver; MP3 sounds do not depend
    // on it.
    if (audio_.Driver() < CAudio::kDriver3D || audio_.Driver() > CAudio::kDriverWaveOut) {
        audio_.Services().ReportError("CAudio", "Invalid requested driver");
        return false;
    }
    format_ = header->format;
    const ALenum format = SampleFormat(format_);
    if (format == 0) return false;
    // A file shorter than its data chunk says plays what it holds, in whole sample frames.
    size_t size = std::min<size_t>(header->dataSize, file.size() - std::min(file.size(), header->dataOffset));
    // Only whole frames are kept. For example, with dataSize 1000, a file of 902 bytes and data at
    // 44, min(1000, 858) = 858 bytes remain, and with blockAlign 4 that is cut to 856.
    size -= size % format_.blockAlign;
    if (size == 0) return false;
    // Only mono sounds become positional, and only when the device has a listener. Stereo data
    // would not be placed in space.
    positional_ = want3D && audio_.ListenerExists() && format_.channels == 1;
    return MakeSource(format, file.subspan(header->dataOffset, size), static_cast<int>(format_.samplesPerSecond));
}

bool CSound::MakeSource(ALenum format, std::span<const uint8_t> data, int rate) {
    // Clears any earlier pending error so the check below reflects only these calls.
    alGetError();
    alGenBuffers(1, &buffer_);
    alBufferData(buffer_, format, data.data(), static_cast<ALsizei>(data.size()), rate);
    alGenSources(1, &source_);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    // A non-positional sound is relative to the listener at offset zero, so it plays at the
    // listener regardless of where the listener moves.
    alSourcei(source_, AL_SOURCE_RELATIVE, positional_ ? AL_FALSE : AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
    if (alGetError() == AL_NO_ERROR) return true;
    // On any error the buffer and source made so far are deleted, and kind_ returns to None.
    ReleaseOutput();
    return false;
}

ALint CSound::SourceState() const {
    ALint state = AL_STOPPED;
    if (source_ != 0) alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
}

int32_t CSound::PlayPosition() const {
    ALint offset = 0;
    // Returns 0 when there is no source, such as for an MP3 or after release.
    if (source_ != 0) alGetSourcei(source_, AL_BYTE_OFFSET, &offset);
    return offset;
}

bool CSound::Play() {
    switch (kind_) {
    case Kind::Wav:
        return audio_.Driver() == CAudio::kDriverWaveOut ? PlayWaveOut() : PlayBuffer();
    case Kind::Mp3:
        // exchange both reads and clears the paused flag, so only the first Play after Pause
        // resumes. Later calls start over.
        if (paused_.exchange(false)) mp3_->Resume();
        else mp3_->Play(looping_.load());
        return true;
    case Kind::None:
        break;
    }
    return false;
}

bool CSound::PlayLooped() {
    looping_ = true;
    return Play();
}

bool CSound::PlayBuffer() {
    // Stopping first makes Play on a playing sound restart it from the beginning.
    alSourceStop(source_);
    alSourcei(source_, AL_LOOPING, looping_.load() ? AL_TRUE : AL_FALSE);
    // After a pause the saved byte offset is restored on the stopped source, so play continues
    // from there instead of from the start.
    if (paused_.exchange(false)) alSourcei(source_, AL_BYTE_OFFSET, savedPosition_);
    alSourcePlay(source_);
    return SourceState() == AL_PLAYING;
}

bool CSound::PlayWaveOut() {
    // Resumes only while the thread is still running and was paused. The thread treats a paused
    // source as not stopped, so it keeps waiting rather than ending.
    if (playing_.load() && paused_.load() && waveOut_.joinable()) {
        paused_ = false;
        alSourcePlay(source_);  // the stream carries on where it was held
        return playing_.load();
    }
    // Any earlier thread is ended and joined before a new one starts, so at most one thread drives
    // the source.
    EndWaveOut();
    paused_ = false;
    playing_ = true;
    waveOut_ = std::thread([this] { WaveOutThread(); });
    return playing_.load();
}

void CSound::WaveOutThread() {
    // Looping is done by this thread replaying the buffer, not by OpenAL, so clearing looping_ or
    // playing_ ends it after the current pass.
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    do {
        alSourceRewind(source_);
        alSourcePlay(source_);
        // Polls every few milliseconds until the source stops by itself or playing_ is cleared.
        while (playing_.load() && SourceState() != AL_STOPPED)
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaveOutPollMs));
    } while (looping_.load() && playing_.load());
    alSourceStop(source_);
    playing_ = false;
}

void CSound::EndWaveOut() {
    playing_ = false;
    if (waveOut_.joinable()) waveOut_.join();
}

bool CSound::Pause() {
    switch (kind_) {
    case Kind::Wav:
        // The wave-out path does not save a position because its thread resumes the paused source
        // where it stands.
        if (audio_.Driver() != CAudio::kDriverWaveOut) alGetSourcei(source_, AL_BYTE_OFFSET, &savedPosition_);
        alSourcePause(source_);
        paused_ = true;
        return true;
    case Kind::Mp3:
        mp3_->Pause();
        paused_ = true;
        return true;
    case Kind::None:
        break;
    }
    return false;
}

bool CSound::Stop() {
    looping_ = false;
    paused_ = false;
    switch (kind_) {
    case Kind::Wav:
        // The wave-out thread notices the cleared flag within one poll and stops the source
        // itself. The thread is joined later by EndWaveOut.
        if (audio_.Driver() == CAudio::kDriverWaveOut) playing_ = false;
        else alSourcePause(source_);  // the original buffers stop where they are
        return true;
    case Kind::Mp3:
        mp3_->Stop();
        return true;
    case Kind::None:
        break;
    }
    return false;
}

bool CSound::IsPlaying() const {
    switch (kind_) {
    case Kind::Wav:
        if (audio_.Driver() == CAudio::kDriverWaveOut) return playing_.load();
        // A paused buffer counts as not playing even while its source state says otherwise.
        return !paused_.load() && SourceState() == AL_PLAYING;
    case Kind::Mp3:
        return mp3_->IsPlaying();
    case Kind::None:
        break;
    }
    return false;
}

void CSound::Service() {
    // Only MP3 streams need feeding. A WAV sits whole in its buffer.
    if (kind_ == Kind::Mp3 && mp3_) mp3_->Service();
}

}  // namespace tavn
