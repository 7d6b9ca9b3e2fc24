// The engine's audio device on OpenAL Soft.
#include "render/CAudio.h"

#include "base/SystemServices.h"
#include "render/AudioOutput.h"
#include "render/CSound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <pthread.h>

namespace tavn {

CAudio::CAudio(SystemServices& services, const ArchiveSelection& selection)
    : services_(services), selection_(selection) {}

CAudio::~CAudio() { TeardownAudioDevice(); }

// Checks the code, opens the output once, then sets up the chosen kind. listener_ is cleared
// first, so a switch to kind 2 or 3 leaves it off and only kind 1 turns it back on.
bool CAudio::Create(int code) {
    if (code < kDriver3D || code > kDriverWaveOut) {
        services_.ReportError("CVideoDevice", "Invalid requested driver");
        return false;
    }
    // With a device already open, only kind 3 may be requested again; kinds 1 and 2 return false
    // and change nothing.
    if (code != kDriverWaveOut && context_ != nullptr) return false;
    if (context_ == nullptr && !OpenOutput()) return false;
    listener_ = false;
    if (code == kDriver3D) {
        SetUpListener();
        driver_ = kDriver3D;
        driverName_ = "DirectSound3D";
    } else if (code == kDriverPlain) {
        driver_ = kDriverPlain;
        driverName_ = "DirectSound";
    } else {
        driver_ = kDriverWaveOut;
        driverName_ = "WinMultiMedia";
    }
    // The old service thread is joined before a new one is made, because assigning to a
    // still-joinable std::thread ends the program.
    StopServiceThread();
    StartServiceThread();
    return true;
}

bool CAudio::OpenOutput() {
    device_ = OpenAudioOutput();
    if (device_ == nullptr) return false;
    const ALCint attributes[] = {ALC_FREQUENCY, kMixRate, 0};
    context_ = alcCreateContext(device_, attributes);
    // A failed context or make-current undoes the partial open, so device_ and context_ are both
    // null after a false return.
    if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE) {
        CloseOutput();
        return false;
    }
    return true;
}

void CAudio::SetUpListener() {
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alDopplerFactor(1.0f);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);  // roll-off factor 1 on every source
    listener_ = true;
}

void CAudio::MoveListener(const irr::core::vector3df& position) {
    if (!listener_) return;
    alListener3f(AL_POSITION, position.X, position.Y, -position.Z);  // OpenAL is right-handed
}

void CAudio::TeardownAudioDevice() {
    // The service thread stops first, so it no longer walks the sound list while the output
    // closes.
    StopServiceThread();
    CloseOutput();
    listener_ = false;
    driver_ = 0;
    driverName_.clear();
}

void CAudio::CloseOutput() {
    {
        std::lock_guard lock(soundsMutex_);
        for (CSound* sound : sounds_) sound->ReleaseOutput();
        sounds_.clear();
    }
    if (context_ != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    context_ = nullptr;
    if (device_ != nullptr) alcCloseDevice(device_);
    device_ = nullptr;
}

void CAudio::AddSound(CSound* sound) {
    std::lock_guard lock(soundsMutex_);
    // A sound already in the list is not added twice.
    if (std::find(sounds_.begin(), sounds_.end(), sound) == sounds_.end()) sounds_.push_back(sound);
}

void CAudio::RemoveSound(CSound* sound) {
    std::lock_guard lock(soundsMutex_);
    sounds_.erase(std::remove(sounds_.begin(), sounds_.end(), sound), sounds_.end());
}

void CAudio::StartServiceThread() {
    running_ = true;
    thread_ = std::thread([this] { ServiceLoop(); });
}

void CAudio::StopServiceThread() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

// Reads the service thread's own CPU clock, giving 0 when there is no thread or either call fails.
// For example, 2 seconds and 500000000 nanoseconds give 2.5.
double CAudio::ServiceCpuSeconds() {
    if (!thread_.joinable()) return 0.0;
    clockid_t clock = 0;
    timespec used{};
    if (pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 || clock_gettime(clock, &used) != 0)
        return 0.0;
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

void CAudio::ServiceLoop() {
    while (running_.load()) {
        {
            // The mutex is held through each pass, so AddSound, RemoveSound and CloseOutput wait
            // until the pass ends.
            std::lock_guard lock(soundsMutex_);
            for (CSound* sound : sounds_) sound->Service();
        }
        passes_.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(kServiceIntervalMs));
    }
}

}  // namespace tavn
