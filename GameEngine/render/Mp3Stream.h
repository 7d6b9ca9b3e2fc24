// One MP3 sound: decoded by libmpg123 from a file or from bytes in memory, and streamed into its
// own OpenAL source through a short queue of buffers that the audio device's service thread
// keeps filled. Plays once or loops over the whole file; pause, resume and stop.
#pragma once

#include "render/OpenAlTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace tavn {

class Mp3Stream {
public:
    Mp3Stream() = default;
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    bool OpenFile(const std::string& path);           // false when not a decodable MP3
    bool OpenMemory(std::vector<uint8_t> bytes);      // the same, over the bytes
    void Play(bool looping);                          // from the start
    void Pause();                                     // keeps the position
    void Resume();                                    // continues a paused stream
    void Stop();                                      // silences; the next play starts over
    bool IsPlaying() const;                           // playing, not paused or finished
    void Service();                                   // refills the queue; called every pass

    // Reads the decoded bytes at the read position of the memory file (for the decoder).
    long ReadMemory(void* destination, size_t count);
    long SeekMemory(long offset, int whence);         // moves the memory read position

private:
    static constexpr size_t kBufferCount = 4;         // buffers queued on the source
    static constexpr size_t kBufferBytes = 16384;     // decoded bytes per buffer
    enum class State { Stopped, Playing, Paused };

    bool FinishOpen();                               // reads the format, makes the source
    bool FillBuffer(ALuint buffer);                  // false when nothing more was decoded
    void ClearQueue();                               // stops the source and unqueues all
    void Close();                                    // frees decoder and OpenAL objects

    mutable std::mutex mutex_;                       // guards everything below
    mpg123_handle_struct* decoder_ = nullptr;        // the MP3 decoder
    std::vector<uint8_t> memory_;                    // the memory file, when opened on bytes
    size_t memoryPosition_ = 0;                      // read position in memory_
    ALuint source_ = 0;                              // the stream's source
    std::array<ALuint, kBufferCount> buffers_{};     // its buffers
    ALenum format_ = 0;                              // OpenAL sample format
    long rate_ = 0;                                  // samples per second
    State state_ = State::Stopped;                   // what the game last asked for
    bool looping_ = false;                           // starts over at the end
    bool ended_ = false;                             // the decoder has nothing more this pass
    std::vector<uint8_t> scratch_;                   // decoded bytes on their way to a buffer
};

}  // namespace tavn
