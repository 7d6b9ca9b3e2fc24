// One fire the light flicker works on: the fire's particle system, its flickering light, and the
// change the worker has chosen for the light but the main thread has not made yet.
#pragma once

#include "core/IrrlichtApi.h"
#include "core/IrrlichtRef.h"

#include <cstdint>

namespace tavn {

struct LightFlickerRecord {
    IrrlichtRef<irr::scene::IParticleSystemSceneNode> owner;  // the fire's particles, or none once let go
    IrrlichtRef<irr::scene::ILightSceneNode> light;           // the flickering light, or none
    bool active = false;        // flickering
    bool ownerVisible = true;   // the particles were visible when the main thread last looked
    uint32_t dueTime = 0;       // tick before which the light does not change
    int32_t lastFrame = 0;      // frame counter at the last change
    bool changePending = false; // a change is chosen and not made yet
    float level = 0;            // the chosen colour (level, level, 0)
    bool shown = false;         // the chosen visibility
};

}  // namespace tavn
