// The engine's environment: created once from the game's creation record, it owns the window and
// video device, the per-frame tables, the frame timing and the environment thread, and offers the
// calls every screen makes around its frames (flush input, begin frame, clear input edges, end
// frame). Module name in error reports: "Tavn".
//
// It is a process-wide object built before the services, the settings and the platform link it
// refers to, and uses none of them until creation.
#pragma once

#include "core/AudioDevices.h"
#include "core/CreationMerge.h"
#include "core/DesignScaling.h"
#include "core/DeviceCompanion.h"
#include "core/EngineDevices.h"
#include "core/EnvironmentThread.h"
#include "core/FramePacer.h"
#include "core/FrameTables.h"
#include "core/InputReceiver.h"
#include "core/PhysicsWorld.h"
#include "core/ScreenFrames.h"
#include "core/VideoDevice.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavn {

class GameSettingsFile;
class SettingsStore;
class SystemServices;

struct EnvironmentOptions {
    bool doubleBuffer = true;              // 3D devices draw into a back buffer; test devices draw to the front
    std::string productName = "Wyndale";   // first part of the window caption
    std::string notice = "Tavn engine, Wyndale Ltd";  // the maker's notice line of the captions
};

class Environment final : public EngineDevices, public ScreenFrameCalls {
public:
    static constexpr const char* kModule = "Tavn";
    static constexpr int32_t kAutomaticDriver = 10;  // code 4, and if that fails code 1
    static constexpr int32_t kAutomatic3D = 4;
    static constexpr int32_t kAutomatic2D = 1;

    // protocol tells the attached platform protocol; it is asked only at creation.
    Environment(const sys::TimeSource& clock, SystemServices& services, SettingsStore& settings,
                GameSettingsFile& gameSettings, InputReceiver& input, std::function<int()> protocol);
    ~Environment() override;  // releases the devices, touching neither the settings nor the input
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    void SetOptions(EnvironmentOptions options) { options_ = std::move(options); }
    void SetAudioDevices(AudioDevices* audio) { audio_ = audio; }  // the audio module, or none
    void AddDeviceCompanion(DeviceCompanion* companion) { companions_.push_back(companion); }
    void RemoveDeviceCompanion(DeviceCompanion* companion) { std::erase(companions_, companion); }

    bool CreateEnvironment(const EngineCreationParameters& parameters) override { return CreateEnvironment(&parameters); }
    // Merges the record with the settings and opens every requested device; false (reported) when
    // the record is missing or a device failed.
    bool CreateEnvironment(const EngineCreationParameters* parameters);
    void TeardownAudio() override;
    void TeardownEnvironment() override { Teardown(TeardownKind::Normal); }
    // Opens the window and device after a teardown and starts the environment thread; a failure
    // raises the QuitRequest.
    bool CreateVideoDevice(const DeviceRequest& request);

    void FlushInput() override { input_.FlushInput(); }
    void ClearInputEdges() override { input_.ClearInputEdges(); }
    bool BeginFrame() override;  // true when a frame was begun
    bool EndFrame() override;    // true when a 3D frame was drawn
    bool QuitRequested() const override;
    bool ToggleAfterFrameCallback(const FrameCallback& callback) { return tables_.ToggleAfterFrameCallback(callback); }

    const EngineCreationParameters& Parameters() const { return parameters_; }  // the merged copy
    const DesignScaling& Scaling() const { return scaling_; }
    bool PhysicsEnabled() const { return thread_.PhysicsEnabled(); }
    int32_t FrameCounter() const { return frameCounter_.load(); }  // frames ended; read by workers
    uint64_t Frequency() const { return pacer_.Frequency(); }     // counter counts per second

    VideoDevice& Device() { return device_; }
    FrameTables& Tables() { return tables_; }
    EnvironmentThread& Thread() { return thread_; }
    PhysicsWorld& Physics() { return physics_; }
    FramePacer& Pacer() { return pacer_; }
    InputReceiver& Input() { return input_; }

private:
    // Normal saves the window position; Failed releases a device that did not open completely;
    // ProcessEnd runs when the settings and the input receiver may already be gone.
    enum class TeardownKind { Normal, Failed, ProcessEnd };

    bool OpenVideoDevice(DeviceRequest request);
    bool OpenRequestedDevice(const MergedCreation& merged);
    void CreateAudio();
    void ApplyCursorRule();
    void Teardown(TeardownKind kind);
    std::string Caption() const;
    std::optional<sys::WindowPoint> SavedWindowPosition();
    void SaveWindowPosition();
    void MoveAudioListener();
    void HandOverPhysics();

    const sys::TimeSource& clock_;              // the high-resolution counter and the tick
    SystemServices& services_;                  // error reports and the QuitRequest
    SettingsStore& settings_;                   // User.ini and the built-in entries
    GameSettingsFile& gameSettings_;            // the money overrides' target
    InputReceiver& input_;                      // fed by the device's window
    std::function<int()> protocol_;             // the attached platform protocol
    AudioDevices* audio_ = nullptr;             // the audio module, or none
    std::vector<DeviceCompanion*> companions_;  // made and released with the device, in this order
    EnvironmentOptions options_;                // device and caption choices
    EngineCreationParameters parameters_;       // the merged copy of the game's record
    DesignScaling scaling_;                     // design-to-device factors
    VideoDevice device_;                        // window and video device
    PhysicsWorld physics_;                      // the optional physics world
    EnvironmentThread thread_;                  // runs beside the main thread
    FrameTables tables_;                        // callbacks, nodes and display layers
    FramePacer pacer_;                          // the frame-rate cap and statistics
    std::atomic<int32_t> frameCounter_{0};      // frames ended since start
    bool inFrame_ = false;                      // end frame ran since the last begin frame
    bool frameBegun_ = false;                   // begin frame ran since the last end frame
    std::optional<irr::core::vector3df> listenerPosition_;  // where the audio listener was put last
};

}  // namespace tavn
