// One light the light animator plays colour tracks on: its group and name, the light node, the
// colour it shows, and the fade track with its step, timing and frame guard.
#pragma once

#include "core/IrrlichtApi.h"
#include "core/IrrlichtRef.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavn {

constexpr int kColourTrackSteps = 512;  // steps of a colour track
constexpr float kColourUnchanged = -1.0f;  // a track value that leaves its channel alone

// Red, green and blue steps of a fade.
using ColourTrack = std::array<std::array<float, kColourTrackSteps>, 3>;

// A track that changes nothing.
inline ColourTrack UnchangedColourTrack() {
    ColourTrack track;
    for (auto& channel : track) channel.fill(kColourUnchanged);
    return track;
}

struct LightRecord {
    std::string group;                             // the group the light belongs to
    std::string name;                              // the light's name
    IrrlichtRef<irr::scene::ILightSceneNode> light;  // the light, held while the record lives
    irr::video::SColorf colour;                    // the diffuse colour the light shows, or is about to
    bool colourPending = false;                    // colour not yet given to the light
    bool colourActive = false;                     // the colour track is playing
    ColourTrack colourTrack = UnchangedColourTrack();  // the fade's steps
    int32_t colourStep = 0;                        // next step
    uint32_t colourDueTime = 0;                    // tick before which no step is taken
    int32_t colourInterval = 0;                    // ms between steps
    int32_t lastFrame = 0;                         // frame counter at the last step
};

}  // namespace tavn
