// The game's star bursts and smoke puff: each event's stars, rates, spreads, lives and gravity,
// the random pictures, sizes and drifts of a prize, and the menu's smoke.
#include "scene/EffectPresets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavn {
namespace {

// The centre passed to every preset; each burst is expected to keep it unchanged.
const irr::core::vector3df kPoint(1, 2, 3);

TEST(EffectPresetsTest, EachEventHasItsOwnBurst) {
    // Only the tower burst draws from this generator.
    RandomGenerator random(5);
    struct Case {
        const char* what;
        StarBurstDescription burst;
        float size;
        int rateMax;
        int spread;
        int lifeMin;
        int lifeMax;
        irr::core::vector3df gravity;
    };
    const Case cases[] = {
        {"tower", TowerStarBurst(kPoint, random), 0.75f, 30, 180, 1500, 3000, {0, -0.03f, 0}},
        {"qualifying", QualifyingStarBurst(kPoint), 0.5f, 20, 20, 1000, 1500, {0, -0.05f, 0}},
        {"target passed", TargetPassedStarBurst(kPoint), 0.5f, 20, 45, 1500, 3000, {0, -0.03f, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.burst.centre, kPoint);
        EXPECT_EQ(row.burst.parent, nullptr);
        EXPECT_EQ(row.burst.particleSize, irr::core::dimension2df(row.size, row.size));
        EXPECT_EQ(row.burst.particlesPerSecondMax, row.rateMax);
        EXPECT_EQ(row.burst.spread, row.spread);
        // All three bursts share the same slow downward direction.
        EXPECT_EQ(row.burst.direction, irr::core::vector3df(0, -0.01f, 0));
        EXPECT_EQ(row.burst.lifeMin, row.lifeMin);
        EXPECT_EQ(row.burst.lifeMax, row.lifeMax);
        EXPECT_EQ(row.burst.gravity, row.gravity);
    }
    // The tower's picture is drawn at random, so only the other two names are fixed.
    EXPECT_STREQ(cases[1].burst.textureName, "star_green.png");
    EXPECT_STREQ(cases[2].burst.textureName, "star_yellow.png");
}

TEST(EffectPresetsTest, TowerStarsArePickedFromTheFivePictures) {
    RandomGenerator random(11);
    // Both generators start from the same seed, so the replay predicts each burst's picture only
    // if a tower burst makes exactly one Next(5) draw.
    RandomGenerator replay(11);
    std::set<std::string> seen;
    for (int burst = 0; burst < 100; ++burst) {
        const char* texture = TowerStarBurst(kPoint, random).textureName;
        EXPECT_STREQ(texture, kStarTextures[replay.Next(5)]);
        seen.insert(texture);
    }
    // 100 bursts are enough to see all five pictures.
    EXPECT_EQ(seen.size(), kStarTextures.size());
}

TEST(EffectPresetsTest, PrizeBurstsVaryInPictureSizeAndDrift) {
    RandomGenerator random(3);
    RandomGenerator replay(3);
    std::set<float> drifts;
    // The replay follows the prize burst's draws in order: Next(5) for the picture, Fraction(2,
    // 1000) for the size, then one Next(2) each for X, Y and Z.
    for (int burst = 0; burst < 5 * kPrizeStarBursts; ++burst) {
        const StarBurstDescription prize = PrizeStarBurst(kPoint, random);
        EXPECT_STREQ(prize.textureName, kStarTextures[replay.Next(5)]);
        // The size is 0.1 plus the fraction, and the checks below hold it between 0.1 and 2.1.
        const float size = 0.1f + replay.Fraction(2, 1000);
        EXPECT_EQ(prize.particleSize, irr::core::dimension2df(size, size));
        EXPECT_GE(prize.particleSize.Width, 0.1f);
        EXPECT_LT(prize.particleSize.Width, 2.1f);
        for (float axis : {prize.direction.X, prize.direction.Y, prize.direction.Z}) {
            // A nonzero draw gives +0.0085 and a zero gives -0.0085.
            EXPECT_EQ(axis, replay.Next(2) != 0 ? 0.0085f : -0.0085f);
            drifts.insert(axis);
        }
        EXPECT_EQ(prize.particlesPerSecondMax, 25);
        EXPECT_EQ(prize.spread, 45);
        EXPECT_EQ(prize.lifeMin, 4500);
        EXPECT_EQ(prize.lifeMax, 10000);
        EXPECT_EQ(prize.gravity, irr::core::vector3df(0, 0, 0)) << "prize stars drift without falling";
    }
    // Over these bursts, both signs are seen.
    EXPECT_EQ(drifts, (std::set<float>{-0.0085f, 0.0085f}));
}

TEST(EffectPresetsTest, SmokePuffIsTheGamesSmoke) {
    const SmokePuffDescription puff = GameSmokePuff({-4.917f, 0.475f, -58.964f});
    EXPECT_STREQ(puff.textureName, "smoke.png");
    // The puff keeps the position it is given, unchanged.
    EXPECT_EQ(puff.position, irr::core::vector3df(-4.917f, 0.475f, -58.964f));
    EXPECT_EQ(puff.parent, nullptr);
    EXPECT_EQ(puff.particleSize, irr::core::dimension2df(8, 5));
    EXPECT_EQ(puff.box, irr::core::aabbox3df(-2, -2, -2, 2, 2, 2));
}

}  // namespace
}  // namespace tavn
