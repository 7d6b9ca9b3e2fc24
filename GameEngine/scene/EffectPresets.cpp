/*
 * Builds the descriptions of the game's particle effects from fixed rows: star bursts for a tower,
 * a qualifying result, a passed target and a prize, plus a smoke puff. Each burst copies one
 * BurstRow into a StarBurstDescription and adds a texture and centre. Tower and prize bursts take
 * their star picture at random from kStarTextures; the others use a fixed picture. The prize burst
 * then replaces the row's zero size and zero direction with random values, so its row supplies
 * only rate, spread and lifetimes. Draws come from the caller's generator in a fixed order:
 * picture, size, then the x, y and z signs.
 */
#include "scene/EffectPresets.h"

namespace tavn {
namespace {

// One row of the game's star bursts; the picture, size and direction of a prize burst vary.
struct BurstRow {
    float size;                     // width and height of a star
    int rateMax;                    // stars per second, from 0
    int spread;                     // degrees
    irr::core::vector3df direction; // direction and speed
    int lifeMin;                    // ms
    int lifeMax;
    irr::core::vector3df gravity;   // zero: none
};

// Tower stars are the largest and spread widest; qualifying stars spread least and fall under the
// strongest gravity.
const BurstRow kTowerBurst{0.75f, 30, 180, {0, -0.01f, 0}, 1500, 3000, {0, -0.03f, 0}};
const BurstRow kQualifyingBurst{0.5f, 20, 20, {0, -0.01f, 0}, 1000, 1500, {0, -0.05f, 0}};
const BurstRow kTargetPassedBurst{0.5f, 20, 45, {0, -0.01f, 0}, 1500, 3000, {0, -0.03f, 0}};
const BurstRow kPrizeBurst{0, 25, 45, {0, 0, 0}, 4500, 10000, {0, 0, 0}};

constexpr const char* kQualifyingStars = "star_green.png";
constexpr const char* kTargetPassedStars = "star_yellow.png";
constexpr float kPrizeSmallestStar = 0.1f;  // a prize star is this plus 0 to 2 in steps of 0.001
constexpr float kPrizeStarGrowth = 2.0f;
constexpr int kPrizeStarSteps = 1000;
constexpr float kPrizeDrift = 0.0085f;      // per axis, with a random sign

constexpr const char* kSmoke = "smoke.png";
const irr::core::dimension2df kSmokeSize(8, 5);
const irr::core::aabbox3df kSmokeBox(-2, -2, -2, 2, 2, 2);

// Fills the description field by field from the row, turning the single size into a square of
// row.size on each side.
StarBurstDescription Burst(const BurstRow& row, const char* texture, const irr::core::vector3df& centre) {
    StarBurstDescription burst;
    burst.textureName = texture;
    burst.centre = centre;
    burst.particleSize = irr::core::dimension2df(row.size, row.size);
    burst.particlesPerSecondMax = row.rateMax;
    burst.spread = row.spread;
    burst.direction = row.direction;
    burst.lifeMin = row.lifeMin;
    burst.lifeMax = row.lifeMax;
    burst.gravity = row.gravity;
    return burst;
}

// Indexes kStarTextures with a draw bounded by its size.
const char* RandomStars(RandomGenerator& random) { return kStarTextures[random.Next(kStarTextures.size())]; }

// Two outcomes: a nonzero draw gives +1, zero gives -1.
float RandomSign(RandomGenerator& random) { return random.Next(2) != 0 ? 1.0f : -1.0f; }

}  // namespace

StarBurstDescription TowerStarBurst(const irr::core::vector3df& peakCard, RandomGenerator& random) {
    return Burst(kTowerBurst, RandomStars(random), peakCard);
}

StarBurstDescription QualifyingStarBurst(const irr::core::vector3df& underText) {
    return Burst(kQualifyingBurst, kQualifyingStars, underText);
}

StarBurstDescription TargetPassedStarBurst(const irr::core::vector3df& underText) {
    return Burst(kTargetPassedBurst, kTargetPassedStars, underText);
}

StarBurstDescription PrizeStarBurst(const irr::core::vector3df& underText, RandomGenerator& random) {
    StarBurstDescription burst = Burst(kPrizeBurst, RandomStars(random), underText);
    // The size drawn here replaces the row's size of 0.
    const float size = kPrizeSmallestStar + random.Fraction(kPrizeStarGrowth, kPrizeStarSteps);
    burst.particleSize = irr::core::dimension2df(size, size);
    // Each axis takes its own sign, so the drift points along one of eight diagonals, each about
    // 0.0085 × 1.732 ≈ 0.0147 long.
    const float x = RandomSign(random) * kPrizeDrift;
    const float y = RandomSign(random) * kPrizeDrift;
    const float z = RandomSign(random) * kPrizeDrift;
    burst.direction = irr::core::vector3df(x, y, z);
    return burst;
}

// Smoke has no random part: the same position always yields the same puff, 8 by 5 in size, in a
// box spanning 4 units per axis.
SmokePuffDescription GameSmokePuff(const irr::core::vector3df& position) {
    SmokePuffDescription puff;
    puff.textureName = kSmoke;
    puff.position = position;
    puff.particleSize = kSmokeSize;
    puff.box = kSmokeBox;
    return puff;
}

}  // namespace tavn
