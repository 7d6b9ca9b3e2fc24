// Short-lived particle effects that delete themselves: star bursts, which spray stars out of a
// small sphere and may let them fall, and smoke puffs, which rise from a box and fade. Both answer
// none without a 3D device; the caller keeps no reference to what they return. Main thread only.
#pragma once

#include "render/ImageContext.h"

#include <array>

namespace tavn {

// The game's five star pictures.
inline constexpr std::array<const char*, 5> kStarTextures = {"star_red.png", "star_green.png", "star_purple.png",
                                                              "star_blue.png", "star_yellow.png"};

// What a star burst is made of.
struct StarBurstDescription {
    const char* textureName = nullptr;          // the stars' picture
    irr::core::vector3df centre;                // where the stars come from
    irr::scene::ISceneNode* parent = nullptr;   // or none: the scene root
    irr::core::dimension2df particleSize;       // width and height of each star
    int particlesPerSecondMax = 0;              // emission rate from 0 up to this
    int spread = 0;                             // largest angle off the direction, degrees
    irr::core::vector3df direction;             // direction and speed of the stars
    int lifeMin = 0;                            // star life range, ms; the burst lives lifeMax
    int lifeMax = 0;
    irr::core::vector3df gravity;               // pull on the stars; zero: none
};

// What a smoke puff is made of.
struct SmokePuffDescription {
    const char* textureName = nullptr;          // the smoke's picture, or none
    irr::core::vector3df position;              // where the puff stands
    irr::scene::ISceneNode* parent = nullptr;   // or none: the scene root
    irr::core::dimension2df particleSize;       // width and height of each particle
    irr::core::aabbox3df box;                   // where the smoke comes from, around the position
};

// Makes a star burst that deletes itself after its longest star life.
irr::scene::IParticleSystemSceneNode* StarBurst(const ImageContext& context, const StarBurstDescription& description);
inline constexpr irr::u32 kSmokePuffLifeMs = 2000;  // a smoke puff's life

// Makes a smoke puff that deletes itself after kSmokePuffLifeMs.
irr::scene::IParticleSystemSceneNode* SmokePuff(const ImageContext& context, const SmokePuffDescription& description);

}  // namespace tavn
