// The game's own star bursts and smoke puffs: what each event of the game screen and the menu
// sprays, ready to hand to StarBurst and SmokePuff. Random choices are drawn from the engine's
// generator in a fixed order, so a seeded generator gives the same effects.
#pragma once

#include "base/RandomGenerator.h"
#include "scene/ParticleEffects.h"

namespace tavn {

// Completing a tower: a burst of one of the five star pictures (one draw of Next(5)) at the
// tower's peak card.
StarBurstDescription TowerStarBurst(const irr::core::vector3df& peakCard, RandomGenerator& random);
// Qualifying: green stars under the target text.
StarBurstDescription QualifyingStarBurst(const irr::core::vector3df& underText);
// Passing a target at a round's end: yellow stars under the score text.
StarBurstDescription TargetPassedStarBurst(const irr::core::vector3df& underText);
// One of the sixteen bursts of a paid prize under the win text. Draws, in order: the picture
// (Next(5)), the star size (Fraction(2, 1000)) and the drift's sign on x, y and z (Next(2) each).
StarBurstDescription PrizeStarBurst(const irr::core::vector3df& underText, RandomGenerator& random);
inline constexpr int kPrizeStarBursts = 16;  // bursts for one paid prize

// A puff of the game's smoke at the position.
SmokePuffDescription GameSmokePuff(const irr::core::vector3df& position);

}  // namespace tavn
