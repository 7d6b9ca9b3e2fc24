/*
 * Runs the colour-track worker and, while a device is open, hooks the per-frame apply into the
 * frame tables.
 */
#include "scene/LightAnimator.h"

namespace tavn {

LightAnimator::LightAnimator(const sys::TimeSource& clock, FrameTables& tables, std::function<int32_t()> frameCounter)
    : clock_(clock), tables_(tables), frameCounter_(std::move(frameCounter)) {
    thread_.Start(clock_, [this] { Pass(); }, kPassPause);
}

LightAnimator::~LightAnimator() {
    // The thread stops first, so no pass can run while the callback is removed or the records are
    // freed.
    thread_.Stop();
    tables_.BeforeFrame().Remove(ApplyCallback());
    tracks_.Clear();
}

void LightAnimator::Pass() {
    // An empty list skips the step and the frame counter call.
    if (tracks_.Count() == 0) return;
    tracks_.Step(clock_.TickCount(), frameCounter_());
}

void LightAnimator::DeviceOpened() { tables_.BeforeFrame().Add(ApplyCallback()); }

void LightAnimator::DeviceClosing() {
    tables_.BeforeFrame().Remove(ApplyCallback());
    tracks_.Clear();
}

bool LightAnimator::ApplyBeforeFrame(void* animator) {
    static_cast<LightAnimator*>(animator)->tracks_.ApplyToScene();
    return true;
}

}  // namespace tavn
