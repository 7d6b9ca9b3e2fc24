// What the frame calls and the physics world need of a 3D item of the node table: besides the
// blink, shown flag and update callback of every frame item, an optional physics body whose pose
// the item follows, the body's surface values and a collision callback.
#pragma once

#include "core/FrameItem.h"

#include <vector3d.h>

struct dxBody;

namespace tavn {

// How an item's body touches others.
struct PhysicsSurface {
    float friction = 0;  // summed over both items of a contact
    float bounce = 0;    // the second item's value is used
    float creep = 0;     // force-dependent slip in the item's friction direction
};

class SceneItem : public FrameItem {
public:
    virtual dxBody* PhysicsBody() const = 0;  // the body the item follows, or none
    virtual PhysicsSurface Surface() const = 0;
    // Places the item where its body is: position in world units, rotation in degrees.
    virtual void SetPose(const irr::core::vector3df& position, const irr::core::vector3df& rotationDegrees) = 0;
    virtual void OnCollision(SceneItem& other) = 0;  // its body touched the other's body
};

}  // namespace tavn
