// Short spoken calls through the espeak-ng speech synthesiser of Debian, run as a program at
// build time and brought to 44.1 kHz. When espeak-ng is not installed the caller gets nothing
// and sings the call instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wyndale::mediakit {

struct SpokenCall {
    std::string text;   // what is said (fixed texts of the kit, never user input)
    std::string voice;  // espeak-ng voice, for example "en-us+m3"
    int wordsPerMinute = 130;
    int pitch = 50;     // espeak-ng pitch, 0..99
};

class SpeechVoice {
public:
    // Speaks through a scratch file in the folder (removed afterwards).
    explicit SpeechVoice(std::filesystem::path scratchFolder);

    // The call's samples at 44.1 kHz (-1..1), or nothing when the synthesiser is missing or failed.
    std::optional<std::vector<float>> Speak(const SpokenCall& call) const;

private:
    std::filesystem::path scratchFolder_;  // where the synthesiser writes its WAV file
};

}  // namespace wyndale::mediakit
