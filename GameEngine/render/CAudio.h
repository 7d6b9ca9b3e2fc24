// The engine's audio device on OpenAL Soft. Device kinds 1 ("DirectSound3D", with a 3D listener
// that follows the camera, or "DirectSound" without one), 2 ("DirectSound") and 3
// ("WinMultiMedia", a thread per playing sound); a service thread wakes every 10 milliseconds to
// keep the MP3 streams fed. Loaded sounds register with the device.
#pragma once

#include "archive/ArchiveSelection.h"
#include "core/AudioDevices.h"
#include "render/OpenAlTypes.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavn {

class CSound;
class SystemServices;

class CAudio final : public AudioDevices {
public:
    static constexpr int kDriver3D = 1;          // sound buffers with a 3D listener
    static constexpr int kDriverPlain = 2;       // sound buffers without 3D
    static constexpr int kDriverWaveOut = 3;     // one stream and thread per playing sound

    CAudio(SystemServices& services, const ArchiveSelection& selection);
    ~CAudio() override;
    CAudio(const CAudio&) = delete;
    CAudio& operator=(const CAudio&) = delete;

    // Opens the output for the driver code; false (reported for a bad code) when it cannot.
    bool Create(int code);
    bool CreateAudioDevice(int code) override { return Create(code); }
    void TeardownAudioDevice() override;
    bool ListenerExists() const override { return listener_; }
    void MoveListener(const irr::core::vector3df& position) override;

    bool Exists() const { return context_ != nullptr; }        // a device is open
    int Driver() const { return driver_; }                     // 1 to 3, 0 before creation
    const std::string& DriverName() const { return driverName_; }
    SystemServices& Services() { return services_; }
    const ArchiveSelection& Selection() const { return selection_; }
    uint64_t ServicePasses() const { return passes_.load(); }  // passes of the service thread
    double ServiceCpuSeconds();                                // CPU time of the running service thread

    void AddSound(CSound* sound);     // a loaded sound joins the list
    void RemoveSound(CSound* sound);  // a released sound leaves it

private:
    static constexpr int kServiceIntervalMs = 10;  // sleep between passes of the service thread
    static constexpr int kMixRate = 44100;         // the output's samples per second

    bool OpenOutput();                // device and context, made current
    void SetUpListener();             // origin, Doppler 1, roll-off 1
    void StartServiceThread();
    void StopServiceThread();
    void ServiceLoop();               // runs while running_ is set
    void CloseOutput();               // releases sounds' objects, context and device

    SystemServices& services_;                 // error reports
    const ArchiveSelection& selection_;        // the default archive for sound names
    ALCdevice* device_ = nullptr;              // the output
    ALCcontext* context_ = nullptr;            // its context, current while the device exists
    bool listener_ = false;                    // kind 1 with its 3D listener
    int driver_ = 0;                           // 1, 2 or 3 once created
    std::string driverName_;                   // as printed
    std::thread thread_;                       // the service thread
    std::atomic<bool> running_{false};         // cleared to stop the service thread
    std::atomic<uint64_t> passes_{0};          // service passes so far
    std::mutex soundsMutex_;                   // guards sounds_
    std::vector<CSound*> sounds_;              // every loaded sound
};

}  // namespace tavn
