// The steps of a light's colour fade: one value per drawn frame from the starting colour to the
// final one, ending exactly on the final colour. A channel that does not change gets no steps, so
// the animator leaves it alone.
#pragma once

#include "scene/LightRecord.h"

namespace tavn {

constexpr int kLastFadeStep = kColourTrackSteps - 1;  // a fade's steps end before this one

// Fills `steps` with the fade of one channel from `from` to `to` over `frames` frames (the frame
// rate times the duration); every other step leaves the channel alone. A fade that would be
// longer is cut to kLastFadeStep steps, the last being `to`; a count of frames that is not a
// positive finite number gives the single step `to`.
void FillFadeChannel(std::array<float, kColourTrackSteps>& steps, float from, float to, float frames);

// The red, green and blue fades from one colour to another; alpha is not faded.
ColourTrack FadeTrack(const irr::video::SColorf& from, const irr::video::SColorf& to, float frames);

}  // namespace tavn
