// One move of the active camera: after a delay, its position, target and field of view run along
// their paths, one value per frame. Made, stepped and freed by CameraMoves.
#pragma once

#include "base/Timer.h"
#include "scene/CAnimation.h"

#include <memory>

namespace tavn {

struct CameraMove {
    explicit CameraMove(const sys::TimeSource& clock) : delay(clock) {}

    Timer delay;                              // the move starts once it has run out
    std::unique_ptr<CAnimation> position;     // linear path of the camera's position
    std::unique_ptr<CAnimation> target;       // linear path of the point it looks at
    std::unique_ptr<CAnimation> fieldOfView;  // per-axis path of the field of view (radians) in x
};

}  // namespace tavn
