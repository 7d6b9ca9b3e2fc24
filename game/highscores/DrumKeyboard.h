// The name-entry keyboard: 28 drums in three rows in front of the entry camera, the letters A to
// Z, then del and enter, each tilted towards the camera with its label printed over it on the
// screen. Where each key stands matches the drum model and the entry camera.
#pragma once

#include "core/IrrlichtApi.h"
#include "game/scene/SceneNames.h"

namespace wyndale {

// Where one key stands.
struct DrumKeyPlacement {
    irr::core::vector3df position;  // the drum in the scene
    float tilt = 0;                 // degrees about the x axis
    float scale = 0;                // uniform scale of the drum
    int labelX = 0;                 // centre of the label, design pixels
    int labelY = 0;
};

// The key's place (0 to 27) for the entry camera at `camera`; key 0's place for any other key.
DrumKeyPlacement PlaceDrumKey(int key, const irr::core::vector3df& camera);

}  // namespace wyndale
