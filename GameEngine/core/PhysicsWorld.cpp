/*
 * Wraps an ODE world, a simple collision space and a contact joint group. Create opens the library
 * and builds all three, and Destroy releases them in reverse before closing the library. Each Step
 * runs collision, a quick step and a contact reset several times. Collide turns touching geoms
 * into contact joints, mixing the surface values of the SceneItems stored as body data, then
 * notifies both items. MoveItemToBody copies a body's position and rotation back onto its item.
 */
#include "core/PhysicsWorld.h"

#include <matrix4.h>
#include <ode/ode.h>

#include <algorithm>
#include <array>

namespace tavn {
namespace {

// The fixed-size contact buffer in Collide has this many entries: min(24, 128) = 24.
constexpr int kContactCount = std::min(PhysicsWorld::kMaxContacts, PhysicsWorld::kContactLimit);

// Reads back the SceneItem pointer the item stored as its body's data. A geom without a body gives
// no item.
SceneItem* ItemOf(dBodyID body) { return body == nullptr ? nullptr : static_cast<SceneItem*>(dBodyGetData(body)); }

// A side with no item, such as a static geom, contributes all-zero friction, bounce and creep.
PhysicsSurface SurfaceOf(const SceneItem* item) { return item == nullptr ? PhysicsSurface{} : item->Surface(); }

}  // namespace

bool PhysicsWorld::Create() {
    // Clearing first means a repeated Create starts from nothing instead of leaking the earlier
    // objects or opening the library twice.
    Destroy();
    libraryOpen_ = dInitODE2(0) != 0;
    if (!libraryOpen_) return false;
    PrepareThread();
    world_ = dWorldCreate();
    space_ = dSimpleSpaceCreate(nullptr);
    contacts_ = dJointGroupCreate(0);
    // If any of the three objects is missing, Destroy frees the others and also closes the library
    // again.
    if (!Exists()) {
        Destroy();
        return false;
    }
    dWorldSetGravity(world_, 0, kGravityY, 0);
    dWorldSetCFM(world_, 0);
    dWorldSetQuickStepNumIterations(world_, static_cast<int>(kIterations));
    return true;
}

void PhysicsWorld::Destroy() {
    // The library's objects are released before dCloseODE, because the library must still be open
    // when they are destroyed.
    if (contacts_ != nullptr) dJointGroupDestroy(contacts_);
    if (space_ != nullptr) dSpaceDestroy(space_);
    if (world_ != nullptr) dWorldDestroy(world_);
    contacts_ = nullptr;
    space_ = nullptr;
    world_ = nullptr;
    if (libraryOpen_) dCloseODE();
    libraryOpen_ = false;
}

void PhysicsWorld::PrepareThread() { dAllocateODEDataForThread(dAllocateMaskAll); }

void PhysicsWorld::ReleaseThread() { dCleanupODEAllDataForThread(); }

void PhysicsWorld::Step() {
    if (!Exists()) return;
    for (int pass = 0; pass < kStepsPerFrame; ++pass) {
        // Collision fills contacts_ with this pass's joints, the quick step uses them, and
        // emptying the group keeps the next pass from reusing stale contacts.
        dSpaceCollide(space_, this, &PhysicsWorld::NearCallback);
        dWorldQuickStep(world_, kStepSize);
        dJointGroupEmpty(contacts_);
    }
}

void PhysicsWorld::NearCallback(void* data, dxGeom* first, dxGeom* second) {
    // data is the this pointer that Step passes to dSpaceCollide.
    static_cast<PhysicsWorld*>(data)->Collide(first, second);
}

void PhysicsWorld::Collide(dxGeom* first, dxGeom* second) {
    dBodyID firstBody = dGeomGetBody(first);
    dBodyID secondBody = dGeomGetBody(second);
    // Bodies already joined by a joint other than a contact joint do not collide with each other.
    if (firstBody != nullptr && secondBody != nullptr && dAreConnectedExcluding(firstBody, secondBody, dJointTypeContact)) {
        return;
    }
    SceneItem* firstItem = ItemOf(firstBody);
    SceneItem* secondItem = ItemOf(secondBody);
    const PhysicsSurface a = SurfaceOf(firstItem);
    const PhysicsSurface b = SurfaceOf(secondItem);
    std::array<dContact, kContactCount> contacts{};
    for (dContact& contact : contacts) {
        contact.surface.mode = dContactBounce | dContactSoftERP | dContactSlip1 | dContactSlip2 | dContactApprox1;
        // Example: frictions of 0.3 and 0.5 give a mu of 0.8. Bounce comes from the second item
        // only, and each item's creep drives one slip direction.
        contact.surface.mu = a.friction + b.friction;
        contact.surface.bounce = b.bounce;
        contact.surface.slip1 = a.creep;
        contact.surface.slip2 = b.creep;
        contact.surface.soft_erp = kSoftErrorReduction;
    }
    // dCollide writes each contact's geometry through a stride of sizeof(dContact), which fills
    // the geom member of every entry and leaves the surface settings above untouched.
    const int touching = dCollide(first, second, kContactCount, &contacts[0].geom, sizeof(dContact));
    for (int i = 0; i < touching; ++i) {
        dJointID joint = dJointCreateContact(world_, contacts_, &contacts[static_cast<size_t>(i)]);
        // A null body on one side attaches that side to the static environment.
        dJointAttach(joint, firstBody, secondBody);
    }
    // Both items are notified only when both geoms carry an item and at least one contact was
    // found.
    if (touching == 0 || firstItem == nullptr || secondItem == nullptr) return;
    firstItem->OnCollision(*secondItem);
    secondItem->OnCollision(*firstItem);
}

void PhysicsWorld::MoveItemToBody(SceneItem& item) const {
    dBodyID body = item.PhysicsBody();
    if (body == nullptr) return;
    const dReal* position = dBodyGetPosition(body);
    const dReal* r = dBodyGetRotation(body);
    irr::core::matrix4 rotation;
    const int rows[3] = {0, 4, 8};  // ODE rows of the 3x4 rotation
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // ODE stores the rotation as three rows of four reals. Element (row, column) goes to
            // index column*4+row of the matrix, a transpose. For example, r[4] at row 1, column 0
            // becomes rotation[1].
            rotation[column * 4 + row] = static_cast<irr::f32>(r[rows[row] + column]);
        }
    }
    item.SetPose(irr::core::vector3df(static_cast<irr::f32>(position[0]), static_cast<irr::f32>(position[1]),
                                      static_cast<irr::f32>(position[2])),
                 rotation.getRotationDegrees());
}

}  // namespace tavn
