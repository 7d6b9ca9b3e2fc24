/*
 * Builds self-deleting particle nodes in the 3D scene. Each effect makes a particle system node
 * and sets an emitter. It adds a fade-out affector, and for stars an optional gravity affector. It
 * then gives the node an unlit vertex-alpha material and a delete animator timed to the effect's
 * life. Both effects return null when the context has no device or the device has no 3D.
 */
#include "scene/ParticleEffects.h"

#include "core/IrrlichtRef.h"
#include "scene/CNode3D.h"

#include <algorithm>

namespace tavn {
namespace {

const irr::video::SColor kFadedOut(0, 0, 0, 0);         // what particles fade towards: alpha, red, green, blue
const irr::video::SColor kStarDarkest(0, 0, 0, 0);      // the stars' start colours
const irr::video::SColor kStarBrightest(0, 255, 255, 255);
constexpr float kStarSphereRadius = 2.0f;               // the sphere the stars come from
constexpr irr::u32 kStarFadeOutMs = 1000;               // stars fade over this time
const irr::core::vector3df kStarTurn(0, 0, 1);          // a burst's rotation, degrees

const irr::core::vector3df kSmokeRising(0, 0.03f, 0);   // smoke's direction and speed
constexpr irr::u32 kSmokeRateMax = 20;                  // particles per second, from 0
const irr::video::SColor kSmokeDarkest(0, 0, 0, 0);     // the smoke's start colours
const irr::video::SColor kSmokeBrightest(0, 200, 200, 200);
constexpr irr::u32 kSmokeLifeMax = 1200;                // particle life from 0, ms
constexpr irr::s32 kSmokeSpread = 20;                   // degrees
constexpr irr::u32 kSmokeFadeOutMs = 2200;

// Clamps a negative int to 0 before it becomes an unsigned count or time.
irr::u32 NotNegative(int value) { return static_cast<irr::u32>(std::max(value, 0)); }

irr::scene::ISceneManager* Scene(const ImageContext& context) {
    return context.device != nullptr && context.device->Has3D() ? context.device->SceneManager() : nullptr;
}

void FadeOut(irr::scene::IParticleSystemSceneNode* particles, irr::u32 milliseconds) {
    // Irrlicht's create functions hand the caller a reference and addAffector takes its own, so
    // the affector lives as long as the node.
    particles->addAffector(Adopt(particles->createFadeOutParticleAffector(kFadedOut, milliseconds)).Get());
}

// Unlit, see-through by vertex alpha, with the picture when one is named.
void Dress(const ImageContext& context, irr::scene::IParticleSystemSceneNode* particles, const char* textureName) {
    particles->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    if (textureName != nullptr) particles->setMaterialTexture(0, GetTexture(context, textureName));
    // Vertex alpha lets the fade-out affector's falling alpha make particles see-through; with
    // lighting off, the scene's lights do not tint them.
    particles->setMaterialType(irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
}

void DeleteAfter(irr::scene::ISceneManager* scene, irr::scene::ISceneNode* node, irr::u32 milliseconds) {
    node->addAnimator(Adopt(scene->createDeleteAnimator(milliseconds)).Get());
}

}  // namespace

irr::scene::IParticleSystemSceneNode* StarBurst(const ImageContext& context, const StarBurstDescription& description) {
    irr::scene::ISceneManager* scene = Scene(context);
    if (scene == nullptr) return nullptr;
    irr::scene::IParticleSystemSceneNode* particles = scene->addParticleSystemSceneNode(
        false, description.parent, -1, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 0), irr::core::vector3df(1, 1, 1));
    const irr::u32 lifeMin = NotNegative(description.lifeMin);
    // Keeps the life range ordered: lifeMin 800 with lifeMax 500 gives 800 to 800.
    const irr::u32 lifeMax = std::max(lifeMin, NotNegative(description.lifeMax));
    particles->setEmitter(Adopt(particles->createSphereEmitter(
        description.centre, kStarSphereRadius, description.direction, 0, NotNegative(description.particlesPerSecondMax),
        kStarDarkest, kStarBrightest, lifeMin, lifeMax, description.spread, description.particleSize, description.particleSize)).Get());
    FadeOut(particles, kStarFadeOutMs);
    if (description.gravity != irr::core::vector3df(0, 0, 0)) {
        // The second argument is the time, in ms, over which a star's own direction gives way to
        // the pull: half the longest life, e.g. 1000 of 2000.
        particles->addAffector(Adopt(particles->createGravityAffector(description.gravity, lifeMax / 2)).Get());
    }
    Dress(context, particles, description.textureName);
    // The node deletes itself lifeMax ms after it is made.
    DeleteAfter(scene, particles, lifeMax);
    particles->setRotation(kStarTurn);
    return particles;
}

irr::scene::IParticleSystemSceneNode* SmokePuff(const ImageContext& context, const SmokePuffDescription& description) {
    irr::scene::ISceneManager* scene = Scene(context);
    if (scene == nullptr) return nullptr;
    irr::scene::IParticleSystemSceneNode* particles = scene->addParticleSystemSceneNode(
        false, description.parent, -1, description.position, irr::core::vector3df(0, 0, 0), irr::core::vector3df(1, 1, 1));
    particles->setEmitter(Adopt(particles->createBoxEmitter(
        description.box, kSmokeRising, 0, kSmokeRateMax, kSmokeDarkest, kSmokeBrightest, 0, kSmokeLifeMax, kSmokeSpread,
        description.particleSize, description.particleSize)).Get());
    // 2200 ms is longer than a smoke particle's longest life of 1200 ms, so every particle is
    // already fading when it appears.
    FadeOut(particles, kSmokeFadeOutMs);
    Dress(context, particles, description.textureName);
    // The puff lives 2000 ms, 800 more than a particle's longest life.
    DeleteAfter(scene, particles, kSmokePuffLifeMs);
    return particles;
}

}  // namespace tavn
