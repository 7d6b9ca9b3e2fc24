/*
 * Projects between world space and device pixels using the attached video device's scene collision
 * manager. Without that device or manager, both queries return their empty results.
 */
#include "core/ScreenProjection.h"

#include "core/VideoDevice.h"

namespace tavn {

std::optional<irr::core::position2di> ScreenProjection::ScreenPositionOf(const irr::core::vector3df& point,
                                                                         irr::scene::ICameraSceneNode* camera) {
    if (videoDevice_ == nullptr || videoDevice_->CollisionManager() == nullptr) return std::nullopt;
    // The stored last position changes only when a projection succeeds. A call without a device
    // keeps the previous value.
    lastScreenPosition_ = videoDevice_->CollisionManager()->getScreenCoordinatesFrom3DPosition(point, camera);
    return lastScreenPosition_;
}

irr::core::vector3df ScreenProjection::WorldPointUnder(int x, int y, float depth,
                                                       irr::scene::ICameraSceneNode* camera) const {
    irr::core::vector3df point;
    if (videoDevice_ == nullptr || videoDevice_->CollisionManager() == nullptr) return point;
    const irr::core::line3df ray = videoDevice_->CollisionManager()->getRayFromScreenCoordinates(irr::core::position2di(x, y), camera);
    // All three points lie at z = depth, so they span exactly the plane z = depth. The ±1000
    // coordinates only make the points distinct.
    const irr::core::plane3df plane(irr::core::vector3df(1000, -1000, depth), irr::core::vector3df(1000, 1000, depth),
                                    irr::core::vector3df(-1000, 1000, depth));
    // This fails when the ray runs parallel to the plane, and the origin is returned.
    if (!plane.getIntersectionWithLine(ray.start, ray.getVector(), point)) return {};
    return point;
}

}  // namespace tavn
