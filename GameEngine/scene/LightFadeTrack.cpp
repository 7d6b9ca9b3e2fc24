/*
 * Builds fade steps one channel at a time. Each step is the colour for one drawn frame, and the
 * last written step is forced to the target.
 */
#include "scene/LightFadeTrack.h"

#include <cmath>

namespace tavn {

void FillFadeChannel(std::array<float, kColourTrackSteps>& steps, float from, float to, float frames) {
    steps.fill(kColourUnchanged);
    const float distance = std::fabs(to - from);
    // This check also catches NaN: a channel with no change keeps every step unchanged.
    if (!(distance > 0)) return;
    if (!(frames > 0) || !std::isfinite(frames)) {
        steps[0] = to;
        return;
    }
    const float stride = distance / frames;
    const float count = std::trunc(distance / stride);
    // A fade from 0 to 1 over 4 frames has stride 0.25 and increment 0.25. The loop writes 0,
    // 0.25, 0.5 and 0.75, then step 3 is overwritten with 1. Under one frame, one step covers the
    // whole distance.
    const float increment = count >= 1 && std::isfinite(count) ? (to - from) / count : to - from;
    float value = from;
    float covered = 0;
    size_t step = 0;
    while (covered < distance) {
        steps[step] = value;
        if (step == kLastFadeStep) break;  // further values would only be cut again
        ++step;
        value += increment;
        covered += stride;
    }
    steps[step - 1] = to;
    // This also clears the step written at a cut, so a cut fade ends on its `to` at kLastFadeStep
    // − 1.
    for (size_t rest = step; rest < steps.size(); ++rest) steps[rest] = kColourUnchanged;
}

ColourTrack FadeTrack(const irr::video::SColorf& from, const irr::video::SColorf& to, float frames) {
    ColourTrack track;
    FillFadeChannel(track[0], from.r, to.r, frames);
    FillFadeChannel(track[1], from.g, to.g, frames);
    FillFadeChannel(track[2], from.b, to.b, frames);
    return track;
}

}  // namespace tavn
