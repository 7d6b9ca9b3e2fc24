/*
 * Keeps the live camera moves and drives the active camera from them. MoveCamera builds a move
 * whose three paths start from the camera's present position, target and field of view, and the
 * list takes ownership of it. StepCameraMove, called once per frame, waits out the delay and then
 * applies one step of each unfinished path. Finish erases the move and nulls the caller's handle
 * once every path is done, the camera is gone or the handle is not in the list. Handles are
 * checked against the list before use, so a stale handle ends the move without being dereferenced.
 */
#include "scene/CameraMoves.h"

#include "core/VideoDevice.h"

#include <algorithm>

namespace tavn {
namespace {

// Takes one step of a running path and hands its value on; true when the path ran.
template <typename Use>
bool StepPath(CAnimation& path, Use&& use) {
    // A finished path hands nothing on, so the camera keeps the last value it was given.
    if (path.IsFinished()) return false;
    use(path.Step());
    return true;
}

}  // namespace

CameraMoves::CameraMoves(ActiveCamera camera, const FramePacer& pacer, const sys::TimeSource& clock)
    : camera_(std::move(camera)), pacer_(pacer), clock_(clock) {}

CameraMoves::ActiveCamera CameraMoves::CameraOf(const VideoDevice& device) {
    // The device is captured by reference, so it must outlive the returned function; the camera is
    // looked up on every call, so a camera switched in meanwhile is the one that moves.
    return [&device]() -> irr::scene::ICameraSceneNode* {
        return device.Has3D() && device.SceneManager() != nullptr ? device.SceneManager()->getActiveCamera() : nullptr;
    };
}

CameraMove* CameraMoves::MoveCamera(const irr::core::vector3df& position, const irr::core::vector3df& target, float fieldOfView,
                                    float duration, float delay) {
    irr::scene::ICameraSceneNode* camera = camera_ ? camera_() : nullptr;
    if (camera == nullptr) return nullptr;
    const AnimationTiming timing = AnimationTiming::Of(pacer_, clock_);
    auto move = std::make_unique<CameraMove>(clock_);
    // A negative delay counts as none; with 0 the Period() check in the step skips the wait
    // entirely.
    move->delay.Set(delay > 0 ? delay : 0, 0, true);
    move->position = CAnimation::Create(timing, AnimationKind::Move, camera->getPosition(), position, duration, false, false, false);
    move->target = CAnimation::Create(timing, AnimationKind::Move, camera->getTarget(), target, duration, false, false, false);
    // The field of view runs on a scalar path whose value arrives in the X of a vector, which is
    // what the step reads.
    move->fieldOfView = CAnimation::CreateScalar(timing, AnimationKind::Alpha, camera->getFOV(), fieldOfView, duration, false, false, false);
    // When any path cannot be made, the unique_ptr frees the move and nothing is listed.
    if (move->position == nullptr || move->target == nullptr || move->fieldOfView == nullptr) return nullptr;
    moves_.push_back(std::move(move));
    return moves_.back().get();
}

// A move waits for its delay; a delay of 0 lets the first step move the camera.
bool CameraMoves::StepCameraMove(CameraMove*& move) {
    irr::scene::ICameraSceneNode* camera = camera_ ? camera_() : nullptr;
    // The list check comes before any use of the handle: a freed or foreign pointer ends here and
    // Finish nulls it.
    if (!Listed(move) || camera == nullptr) return Finish(move);
    // A move still waiting on its delay counts as running.
    if (move->delay.Period() > 0 && !move->delay.Expired()) return true;
    bool running = StepPath(*move->position, [camera](const irr::core::vector3df& value) { camera->setPosition(value); });
    // |= is used instead of || so every path is stepped each frame; with || the target and field
    // of view would freeze while the position still runs.
    running |= StepPath(*move->target, [camera](const irr::core::vector3df& value) { camera->setTarget(value); });
    running |= StepPath(*move->fieldOfView, [camera](const irr::core::vector3df& value) { camera->setFOV(value.X); });
    // The move frees itself only after all three paths have finished; Finish answers false, so the
    // step does too.
    return running || Finish(move);
}

bool CameraMoves::StopCameraMove(CameraMove*& move) {
    // Read before Finish, because Finish nulls the handle in either case.
    const bool listed = Listed(move);
    Finish(move);
    return listed;
}

bool CameraMoves::Listed(const CameraMove* move) const {
    return move != nullptr &&
           std::any_of(moves_.begin(), moves_.end(), [move](const std::unique_ptr<CameraMove>& entry) { return entry.get() == move; });
}

bool CameraMoves::Finish(CameraMove*& move) {
    // On an unlisted pointer nothing is erased, so Finish also just nulls a stray handle.
    std::erase_if(moves_, [move](const std::unique_ptr<CameraMove>& entry) { return entry.get() == move; });
    move = nullptr;
    return false;
}

}  // namespace tavn
