// Device pixels of world points and world points under device pixels, through a camera of the
// video device's 3D scene. Without an attached device (or before it has a scene) nothing projects.
#pragma once

#include "core/IrrlichtApi.h"

#include <optional>

namespace tavn {

class VideoDevice;

class ScreenProjection {
public:
    void AttachVideoDevice(const VideoDevice* device) { videoDevice_ = device; }  // or none

    // The device pixel position of the world point seen through the camera (the active one when
    // none is given), also kept as LastScreenPosition; nothing without a 3D scene.
    std::optional<irr::core::position2di> ScreenPositionOf(const irr::core::vector3df& point,
                                                           irr::scene::ICameraSceneNode* camera = nullptr);
    const std::optional<irr::core::position2di>& LastScreenPosition() const { return lastScreenPosition_; }
    // Where the view ray through the screen point meets the plane z = depth; the origin without a
    // 3D scene or when the ray runs along the plane.
    irr::core::vector3df WorldPointUnder(int x, int y, float depth, irr::scene::ICameraSceneNode* camera = nullptr) const;

private:
    const VideoDevice* videoDevice_ = nullptr;                  // the device of the projections, or none
    std::optional<irr::core::position2di> lastScreenPosition_;  // the last projected point
};

}  // namespace tavn
