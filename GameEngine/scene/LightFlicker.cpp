/*
 * Runs the flicker worker and, while a device is open, hooks the per-frame apply into the frame
 * tables.
 */
#include "scene/LightFlicker.h"

namespace tavn {

LightFlicker::LightFlicker(const sys::TimeSource& clock, FrameTables& tables, std::function<int32_t()> frameCounter)
    : clock_(clock), tables_(tables), frameCounter_(std::move(frameCounter)), random_(clock.TickCount()) {
    thread_.Start(clock_, [this] { Pass(); }, kPassPause);
}

LightFlicker::~LightFlicker() {
    thread_.Stop();
    tables_.BeforeFrame().Remove(ApplyCallback());
    fires_.Clear();
}

void LightFlicker::Pass() {
    if (fires_.Count() == 0) return;
    fires_.Step(clock_.TickCount(), frameCounter_(), random_);
}

void LightFlicker::DeviceOpened() { tables_.BeforeFrame().Add(ApplyCallback()); }

void LightFlicker::DeviceClosing() {
    tables_.BeforeFrame().Remove(ApplyCallback());
    // Only the nodes are let go here; the records stay, so the scene code's handles remain valid
    // across a device change.
    fires_.LetGoOfNodes();
}

bool LightFlicker::ApplyBeforeFrame(void* flicker) {
    static_cast<LightFlicker*>(flicker)->fires_.ApplyToScene();
    return true;
}

}  // namespace tavn
