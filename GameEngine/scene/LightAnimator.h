// The light animator: a process-wide worker that plays colour tracks (fades) on named scene
// lights beside the main thread. Its thread starts with the object, idles until records exist,
// works each step into its record, and ends when the object is destroyed; the records are freed
// after the thread has ended.
//
// As a companion of the video device it gives the worked colours to the lights at the start of
// every frame, and lets go of every light before the device closes (the lights die with the
// scene; the scene code adds them again on a new device).
#pragma once

#include "core/DeviceCompanion.h"
#include "core/FrameTables.h"
#include "scene/LightTrackList.h"
#include "scene/LightWorkerThread.h"
#include "sys/Clock.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace tavn {

class LightAnimator final : public DeviceCompanion {
public:
    static constexpr std::chrono::milliseconds kPassPause{1};  // rest between passes

    // The clock is read on the worker thread as well. frameCounter tells the frames drawn so far.
    LightAnimator(const sys::TimeSource& clock, FrameTables& tables, std::function<int32_t()> frameCounter);
    ~LightAnimator() override;  // stops the thread, then frees the records
    LightAnimator(const LightAnimator&) = delete;
    LightAnimator& operator=(const LightAnimator&) = delete;

    LightTrackList& Tracks() { return tracks_; }
    const sys::TimeSource& Clock() const { return clock_; }
    int32_t FrameCounter() const { return frameCounter_(); }
    bool Running() const { return thread_.Running(); }
    uint64_t Passes() const { return thread_.Passes(); }  // worker passes completed

    void DeviceOpened() override;   // the colours reach the lights every frame from now on
    void DeviceClosing() override;  // frees every record, letting go of its light

private:
    static bool ApplyBeforeFrame(void* animator);
    FrameCallback ApplyCallback() { return {&LightAnimator::ApplyBeforeFrame, this}; }
    void Pass();

    const sys::TimeSource& clock_;          // the tick, read by both threads
    FrameTables& tables_;                   // where the per-frame apply is registered
    std::function<int32_t()> frameCounter_; // frames drawn so far; safe to call from the worker
    LightTrackList tracks_;                 // the records
    LightWorkerThread thread_;              // the worker; destroyed first
};

}  // namespace tavn
