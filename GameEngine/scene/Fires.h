// Fires: particle systems of rising, fading particles with an optional light that the light
// flicker makes flicker while the fire is visible. A fire is made once and kept by the scene code
// as a handle (the flicker's record for it), through which it is retextured and shown or hidden.
// Every operation acts only while a 3D device is open; otherwise it answers false or none. Main
// thread only.
#pragma once

#include "render/ImageContext.h"
#include "scene/LightFlicker.h"

namespace tavn {

// What a fire is made of.
struct FireDescription {
    const char* textureName = nullptr;          // the particles' picture, or none
    irr::core::vector3df extent;                // width (x) and depth (z) of the emitting box; y unused
    int particlesPerSecondMin = 0;              // emission rate range
    int particlesPerSecondMax = 0;
    int lifeMin = 0;                            // particle life range, ms
    int lifeMax = 0;
    float spread = 0;                           // largest angle off upwards, degrees
    irr::core::vector3df position;              // where the fire stands
    irr::core::dimension2df particleSize;       // width and height of each particle
    irr::scene::ISceneNode* parent = nullptr;   // or none: the scene root
    bool withLight = false;                     // give the fire a flickering light
    int lightType = 0;                          // its type: 0 point, 1 spot, 2 directional
};

using FireHandle = LightFlickerRecord*;  // a fire as the scene code keeps it

class Fires {
public:
    static constexpr float kLightRadiusPerExtent = 275;  // the light's radius per unit of width

    Fires(LightFlicker& flicker, const ImageContext& context);

    // Makes the fire and starts its flicker; none without a 3D device or with a light type out of
    // range.
    FireHandle CreateFire(const FireDescription& description);
    // Puts the picture (none: no texture) on the fire's particles; false for no fire or one whose
    // device has closed.
    bool SetFireTexture(FireHandle fire, const char* textureName);
    // Shows or hides the particles and the light; the flicker may act at once. False for no fire
    // or one whose device has closed.
    bool ShowFire(FireHandle fire, bool visible);

private:
    irr::scene::ISceneManager* Scene() const;  // none unless a 3D device is open
    irr::scene::IParticleSystemSceneNode* MakeParticles(const FireDescription& description) const;
    irr::scene::ILightSceneNode* MakeLight(irr::scene::IParticleSystemSceneNode* particles, const FireDescription& description) const;

    LightFlicker& flicker_;   // owns the records and flickers the lights
    ImageContext context_;    // the device and the media for textures
};

}  // namespace tavn
