// The light flicker: a process-wide worker that makes the lights of fires flicker beside the main
// thread, changing their colour and visibility at random moments while the fire is visible. Its
// thread starts with the object, idles until fires exist, and ends when the object is destroyed;
// the records are freed after the thread has ended.
//
// As a companion of the video device it makes the chosen changes at the start of every frame,
// and lets go of every fire's nodes before the device closes. The records themselves live as long
// as the object, so the handles the scene code keeps stay valid.
#pragma once

#include "core/DeviceCompanion.h"
#include "core/FrameTables.h"
#include "scene/LightFlickerList.h"
#include "scene/LightWorkerThread.h"
#include "sys/Clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

namespace tavn {

class LightFlicker final : public DeviceCompanion {
public:
    static constexpr std::chrono::milliseconds kPassPause{1};  // rest between passes

    // The clock is read on the worker thread as well. frameCounter tells the frames drawn so far.
    LightFlicker(const sys::TimeSource& clock, FrameTables& tables, std::function<int32_t()> frameCounter);
    ~LightFlicker() override;  // stops the thread, then frees the records
    LightFlicker(const LightFlicker&) = delete;
    LightFlicker& operator=(const LightFlicker&) = delete;

    LightFlickerList& Fires() { return fires_; }
    const sys::TimeSource& Clock() const { return clock_; }
    int32_t FrameCounter() const { return frameCounter_(); }
    bool Running() const { return thread_.Running(); }
    uint64_t Passes() const { return thread_.Passes(); }  // worker passes completed

    void DeviceOpened() override;   // the chosen changes reach the lights every frame from now on
    void DeviceClosing() override;  // lets go of every fire's nodes

private:
    static bool ApplyBeforeFrame(void* flicker);
    FrameCallback ApplyCallback() { return {&LightFlicker::ApplyBeforeFrame, this}; }
    void Pass();

    const sys::TimeSource& clock_;          // the tick, read by both threads
    FrameTables& tables_;                   // where the per-frame apply is registered
    std::function<int32_t()> frameCounter_; // frames drawn so far; safe to call from the worker
    std::minstd_rand random_;               // the worker's random source; worker thread only
    LightFlickerList fires_;                // the records
    LightWorkerThread thread_;              // the worker; destroyed first
};

}  // namespace tavn
