/*
 * Stepping of the light records' colour tracks on the worker, and applying them on the main
 * thread, both under the list's one lock. Step works the next track step into a record's colour
 * and marks it pending. ApplyToScene later copies each pending colour to its light node.
 */
#include "scene/LightTrackList.h"

namespace tavn {

void LightTrackList::Step(uint32_t now, int32_t frame) {
    std::lock_guard lock(mutex_);
    for (const auto& record : records_) StepColour(*record, now, frame);
}

void LightTrackList::StepColour(LightRecord& record, uint32_t now, int32_t frame) {
    // Steps only a playing track whose due tick has come, and only once for each new frame counter
    // value.
    if (!record.colourActive || !TickReached(now, record.colourDueTime) || frame == record.lastFrame) return;
    record.lastFrame = frame;
    float* channels[3] = {&record.colour.r, &record.colour.g, &record.colour.b};
    int unchanged = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        const float value = record.colourTrack[channel][static_cast<size_t>(record.colourStep)];
        if (value == kColourUnchanged) {
            ++unchanged;
        } else {
            *channels[channel] = value;
            record.colourPending = true;
        }
    }
    ++record.colourStep;
    // The track ends after a step where all three channels read kColourUnchanged, or after the
    // last of the 512 steps.
    if (unchanged == 3 || record.colourStep >= kColourTrackSteps) record.colourActive = false;
    // The next due tick counts from now, not from the old due tick, so a late pass does not bring
    // quicker steps after it.
    record.colourDueTime = now + static_cast<uint32_t>(record.colourInterval);
}

void LightTrackList::ApplyToScene() {
    std::lock_guard lock(mutex_);
    for (const auto& record : records_) {
        if (!record->colourPending) continue;
        record->colourPending = false;
        if (record->light) record->light->getLightData().DiffuseColor = record->colour;
    }
}

void LightTrackList::Clear() {
    Records freed;
    {
        std::lock_guard lock(mutex_);
        // The records, and their holds on the lights, are destroyed when freed leaves scope, after
        // the lock is released.
        freed.swap(records_);
    }
}

int LightTrackList::Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(records_.size());
}

}  // namespace tavn
