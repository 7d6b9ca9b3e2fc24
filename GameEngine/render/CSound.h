// One loaded sound: a PCM WAV file held whole in an OpenAL buffer, or an MP3 file decoded as it
// plays. Plays once or in a loop, pauses and resumes, stops, and tells whether it is playing, with
// the behaviour of the engine's original sound buffers: stopping keeps nothing to resume from,
// playing a playing sound starts it over, and a paused sound resumes where it was.
#pragma once

#include "render/Mp3Stream.h"
#include "render/OpenAlTypes.h"
#include "render/WaveHeader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>

namespace tavn {

class CAudio;

class CSound {
public:
    enum class Kind { None, Wav, Mp3 };

    explicit CSound(CAudio& audio);
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Loads the sound by name ("(3D)" in the name asks for a 3D buffer); false when it cannot.
    bool Load(const std::string& name, const std::string& password);
    bool Play();               // from the start, or from where it was paused
    bool PlayLooped();         // sets looping, then plays
    bool Pause();              // remembers the position; the next play resumes there
    bool Stop();               // silences; clears looping and paused
    bool IsPlaying() const;    // sounding now

    Kind SoundKind() const { return kind_; }
    const std::string& Name() const { return name_; }  // without "(3D)"
    bool Positional() const { return positional_; }     // follows the listener in 3D
    bool Looping() const { return looping_.load(); }
    const WaveFormat& Format() const { return format_; }
    int32_t PlayPosition() const;      // WAV: byte offset the buffer plays at

    void Service();            // the device's service thread keeps an MP3 fed
    void ReleaseOutput();      // the device closes: let go of everything it owns

private:
    static constexpr int kWaveOutPollMs = 2;  // wave-out thread's wait between looks at its stream

    void Reset();
    bool LoadWave(std::span<const uint8_t> file, bool want3D);
    bool MakeSource(ALenum format, std::span<const uint8_t> data, int rate);
    bool PlayBuffer();                  // kinds 1 and 2
    bool PlayWaveOut();                 // kind 3
    void WaveOutThread();               // plays the stream until it ends or is stopped
    void EndWaveOut();                  // clears playing and waits for the thread
    ALint SourceState() const;

    CAudio& audio_;                       // the device the sound plays on
    bool attached_ = false;               // in the device's list
    Kind kind_ = Kind::None;              // what was loaded
    std::string name_;                    // as loaded, without "(3D)"
    bool positional_ = false;             // a mono 3D sound on a device with a listener
    WaveFormat format_;                   // WAV
    ALuint buffer_ = 0;                   // the whole sample data (WAV)
    ALuint source_ = 0;                   // plays buffer_
    ALint savedPosition_ = 0;             // byte offset to resume from
    std::atomic<bool> paused_{false};     // the next play resumes
    std::atomic<bool> looping_{false};    // set by play-looped, cleared by stop
    std::atomic<bool> playing_{false};    // wave-out: the stream plays; cleared to end it
    std::thread waveOut_;                 // wave-out: the sound's thread
    std::unique_ptr<Mp3Stream> mp3_;      // MP3
};

}  // namespace tavn
