/*
 * Builds each fire as a particle system, with an optional light parented to it, and adds a record
 * for it to the light flicker's list. The record's pointer is the handle the scene code keeps.
 * Retexturing and showing look the handle up in that list, then change it under the list's lock,
 * which the flicker's worker and its per-frame apply also take. Each entry checks Scene() first,
 * which is null unless a 3D device is open.
 */
#include "scene/Fires.h"

#include "core/IrrlichtRef.h"
#include "scene/CNode3D.h"

#include <algorithm>

namespace tavn {
namespace {

const irr::core::vector3df kRising(0, 0.03f, 0);                 // particles' direction and speed
const irr::video::SColor kFaintestStart(0, 255, 255, 255);       // start colours: alpha, red, green, blue
const irr::video::SColor kDarkestStart(0, 200, 200, 200);
const irr::video::SColor kFadedOut(0, 0, 0, 0);                  // what particles fade towards
constexpr irr::u32 kFadeOutMs = 1000;                            // over this time
constexpr float kBoxHeight = 0.5f;                               // height of the emitting box
const irr::video::SColorf kLightColour(0.25f, 0.25f, 0, 1.0f);   // the light before it flickers
constexpr int kLightTypes = 3;

// Negative counts from a description become 0 here instead of wrapping to a huge unsigned value.
irr::u32 NotNegative(int value) { return static_cast<irr::u32>(std::max(value, 0)); }

}  // namespace

Fires::Fires(LightFlicker& flicker, const ImageContext& context) : flicker_(flicker), context_(context) {}

irr::scene::ISceneManager* Fires::Scene() const {
    return context_.device != nullptr && context_.device->Has3D() ? context_.device->SceneManager() : nullptr;
}

FireHandle Fires::CreateFire(const FireDescription& description) {
    irr::scene::ISceneManager* scene = Scene();
    // lightType is checked against 0..2 only when a light is wanted; otherwise it is ignored.
    if (scene == nullptr || (description.withLight && (description.lightType < 0 || description.lightType >= kLightTypes))) {
        return nullptr;
    }
    irr::scene::IParticleSystemSceneNode* particles = MakeParticles(description);
    auto record = std::make_unique<LightFlickerRecord>();
    record->owner = IrrlichtRef<irr::scene::IParticleSystemSceneNode>(particles);
    if (description.withLight) record->light = IrrlichtRef<irr::scene::ILightSceneNode>(MakeLight(particles, description));
    record->active = true;
    // Setting lastFrame to the current frame keeps the worker from choosing a change until another
    // frame is drawn. Setting dueTime to now makes the fire due as soon as that happens.
    record->lastFrame = flicker_.FrameCounter();
    record->dueTime = flicker_.Clock().TickCount();
    // The returned pointer is the handle. The list holds the record through a unique_ptr, so the
    // pointer stays valid as the list grows.
    return flicker_.Fires().Add(std::move(record));
}

irr::scene::IParticleSystemSceneNode* Fires::MakeParticles(const FireDescription& description) const {
    // Scene() is not checked again here, so this must only be called after CreateFire has found a
    // device. The false asks for no default emitter, since the box emitter below replaces it.
    irr::scene::IParticleSystemSceneNode* particles = Scene()->addParticleSystemSceneNode(
        false, description.parent, -1, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 0), irr::core::vector3df(1, 1, 1));
    const float halfWidth = description.extent.X / 2;
    const float halfDepth = description.extent.Z / 2;
    // The box is centred on x and z and runs from 0 up to kBoxHeight. An extent of (2, _, 1) gives
    // x from -1 to 1 and z from -0.5 to 0.5.
    const irr::core::aabbox3df box(-halfWidth, 0, -halfDepth, halfWidth, kBoxHeight, halfDepth);
    const irr::u32 lifeMin = NotNegative(description.lifeMin);
    const irr::u32 ratesMin = NotNegative(description.particlesPerSecondMin);
    // Each maximum is raised to at least its minimum: a rate range of 30..10 becomes 30..30, and
    // the same holds for life.
    const auto emitter = Adopt(particles->createBoxEmitter(
        box, kRising, ratesMin, std::max(ratesMin, NotNegative(description.particlesPerSecondMax)), kFaintestStart,
        kDarkestStart, lifeMin, std::max(lifeMin, NotNegative(description.lifeMax)), static_cast<irr::s32>(description.spread),
        description.particleSize, description.particleSize));
    particles->setEmitter(emitter.Get());
    particles->addAffector(Adopt(particles->createFadeOutParticleAffector(kFadedOut, kFadeOutMs)).Get());
    particles->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    if (description.textureName != nullptr) particles->setMaterialTexture(0, GetTexture(context_, description.textureName));
    particles->setMaterialType(irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    particles->setPosition(description.position);
    return particles;
}

irr::scene::ILightSceneNode* Fires::MakeLight(irr::scene::IParticleSystemSceneNode* particles, const FireDescription& description) const {
    // As a child of the particles, the light moves with the fire. Its radius is the width times
    // 275, so a width of 0.2 gives 55.
    irr::scene::ILightSceneNode* light = Scene()->addLightSceneNode(particles, irr::core::vector3df(0, 0, 0), kLightColour,
                                                                    description.extent.X * kLightRadiusPerExtent, -1);
    // The cast relies on CreateFire's range check. Values 0, 1 and 2 are the library's point, spot
    // and directional types.
    if (light != nullptr) light->setLightType(static_cast<irr::video::E_LIGHT_TYPE>(description.lightType));
    return light;
}

bool Fires::SetFireTexture(FireHandle fire, const char* textureName) {
    // Contains rejects null and any pointer the list does not hold before the record is touched.
    if (Scene() == nullptr || !flicker_.Fires().Contains(fire)) return false;
    irr::video::ITexture* texture = textureName != nullptr ? GetTexture(context_, textureName) : nullptr;
    return flicker_.Fires().WithRecords([&](LightFlickerList::Records&) {
        // After the device closes, LetGoOfNodes leaves records inactive and without particles, so
        // the answer is false.
        if (!fire->active || !fire->owner) return false;
        fire->owner->setMaterialTexture(0, texture);
        return true;
    });
}

bool Fires::ShowFire(FireHandle fire, bool visible) {
    if (Scene() == nullptr || !flicker_.Fires().Contains(fire)) return false;
    const uint32_t now = flicker_.Clock().TickCount();
    return flicker_.Fires().WithRecords([&](LightFlickerList::Records&) {
        if (!fire->owner) return false;
        fire->owner->setVisible(visible);
        if (fire->light) fire->light->setVisible(visible);
        // ownerVisible is set at once, so the worker sees the new visibility before the next
        // ApplyToScene. The pending change is dropped, so a change chosen earlier cannot undo this
        // one. The fire is made due now, so it may flicker straight away.
        fire->ownerVisible = visible;
        fire->changePending = false;
        fire->dueTime = now;
        return true;
    });
}

}  // namespace tavn
