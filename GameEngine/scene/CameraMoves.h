// The live camera moves: a screen starts one with MoveCamera, steps it once per frame with
// StepCameraMove until that answers false, or stops it half-way with StopCameraMove. Both set the
// screen's handle to none when they free the move. Without an active camera (no 3D device)
// nothing moves: MoveCamera gives none and a step stops the move.
//
// Paths are counted in frames of the frame-rate cap in force when the move is made. Main thread
// only.
#pragma once

#include "core/FramePacer.h"
#include "scene/CameraMove.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavn {

class VideoDevice;

class CameraMoves {
public:
    using ActiveCamera = std::function<irr::scene::ICameraSceneNode*()>;  // the camera to move, or none

    CameraMoves(ActiveCamera camera, const FramePacer& pacer, const sys::TimeSource& clock);
    // The active camera of the device's scene while it is a 3D device.
    static ActiveCamera CameraOf(const VideoDevice& device);

    // A move from where the camera is now to the position, target and field of view (radians)
    // over `duration` seconds, starting after `delay` seconds; none without a camera.
    CameraMove* MoveCamera(const irr::core::vector3df& position, const irr::core::vector3df& target, float fieldOfView,
                           float duration, float delay);
    // Gives the camera the next values of the move; false once the move is over, when it is freed.
    bool StepCameraMove(CameraMove*& move);
    // Frees the move and leaves the camera where it is; false when there was none.
    bool StopCameraMove(CameraMove*& move);
    size_t Count() const { return moves_.size(); }

private:
    bool Listed(const CameraMove* move) const;
    bool Finish(CameraMove*& move);  // frees a listed move and sets the handle to none; false

    ActiveCamera camera_;                            // the camera the moves drive
    const FramePacer& pacer_;                        // the frame-rate cap
    const sys::TimeSource& clock_;                   // delays and ticks
    std::vector<std::unique_ptr<CameraMove>> moves_;  // the live moves
};

}  // namespace tavn
