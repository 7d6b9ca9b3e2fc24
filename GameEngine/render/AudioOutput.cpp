// Opening the sound output.
#include "render/AudioOutput.h"

#include <AL/alc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace tavn {
namespace {

bool silentChosen = false;  // written once under the once flag below

// A playback device node of the kernel's sound layer, or a sound server's socket.
bool SoundOutputPresent() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with("p")) return true;
    }
    if (std::getenv("PULSE_SERVER") != nullptr) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string folder = runtime;
        if (std::filesystem::exists(folder + "/pulse/native", error) || std::filesystem::exists(folder + "/pipewire-0", error))
            return true;
    }
    return false;
}

// Before OpenAL reads its configuration: without a sound output, and unless the user configured
// OpenAL, choose its null output.
void ChooseOutputOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("ALSOFT_DRIVERS") != nullptr || std::getenv("ALSOFT_CONF") != nullptr) return;
        if (SoundOutputPresent()) return;
        setenv("ALSOFT_DRIVERS", "null", 0);
        silentChosen = true;
        constexpr char kNotice[] = "No sound output found: sounds play on the silent output";
        std::fprintf(stderr, "CAudio: %s\n", kNotice);  // a note, not an error: the game plays on
    });
}

}  // namespace

ALCdevice* OpenAudioOutput() {
    ChooseOutputOnce();
    return alcOpenDevice(nullptr);
}

bool SilentOutputChosen() { return silentChosen; }

}  // namespace tavn
