// The optional physics world of the environment (ODE): a world, a simple collision space and a
// contact group. The environment thread steps it; end frame moves each item of the node table to
// its body. An item's body carries the item as its data (dBodySetData), so that contacts can find
// the items' surface values and collision callbacks.
#pragma once

#include "core/SceneItem.h"

struct dxWorld;
struct dxSpace;
struct dxJointGroup;
struct dxGeom;

namespace tavn {

class PhysicsWorld {
public:
    static constexpr float kGravityY = -0.175f;     // world units per step squared, downwards
    static constexpr float kStepSize = 0.15f;       // one world step
    static constexpr float kIterations = 12.0f;     // quick-step iterations, passed on as an integer
    static constexpr int kMaxContacts = 24;         // contact points per colliding pair
    static constexpr int kContactLimit = 128;       // never more than this many
    static constexpr int kStepsPerFrame = 3;        // collision and step passes per frame
    static constexpr float kSoftErrorReduction = 0.7f;

    PhysicsWorld() = default;
    ~PhysicsWorld() { Destroy(); }
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    bool Create();   // opens the library and makes the world, space and contact group
    void Destroy();  // releases whatever exists and closes the library
    bool Exists() const { return world_ != nullptr && space_ != nullptr && contacts_ != nullptr; }

    static void PrepareThread();  // a thread other than the creating one calls this before stepping
    static void ReleaseThread();  // and this when it ends

    void Step();                                     // the passes of one frame; then empties the contacts
    void MoveItemToBody(SceneItem& item) const;      // the item takes its body's pose
    dxWorld* World() const { return world_; }
    dxSpace* Space() const { return space_; }

private:
    static void NearCallback(void* data, dxGeom* first, dxGeom* second);
    void Collide(dxGeom* first, dxGeom* second);

    bool libraryOpen_ = false;         // the library was initialised by Create
    dxWorld* world_ = nullptr;         // the dynamics world
    dxSpace* space_ = nullptr;         // the collision space
    dxJointGroup* contacts_ = nullptr; // contact joints of the current pass
};

}  // namespace tavn
