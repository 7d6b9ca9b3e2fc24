/*
 * Checks RandomGenerator's states from seed 1, a zero range that leaves the state alone, values
 * below the range from extreme seeds, and fractions that come in thousandths below their bound.
 */
#include "base/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tavn {
namespace {

TEST(RandomGenerator, FollowsTheMinimalStandardSequence) {
    RandomGenerator random(1);
    // From seed 1 the first two states are 16807 and 16807 squared; each later one is the state
    // before times 16807, reduced modulo 0x7FFFFFFF.
    for (const uint32_t expected : {16807u, 282475249u, 1622650073u, 984943658u}) {
        random.Next(0x7FFFFFFF);
        EXPECT_EQ(random.State(), expected);
    }
}

TEST(RandomGenerator, ZeroRangeGivesZeroWithoutAdvancing) {
    RandomGenerator random(1);
    // Next(0) returns 0 and leaves the state at 1, while Next(1) also returns 0 but steps the
    // state to 16807.
    EXPECT_EQ(random.Next(0), 0u);
    EXPECT_EQ(random.State(), 1u);
    EXPECT_EQ(random.Next(1), 0u);
    EXPECT_EQ(random.State(), 16807u);
}

TEST(RandomGenerator, ValuesStayBelowTheRangeFromAnyState) {
    for (const uint32_t state : {1u, 0x7FFFFFFEu, 0xFFFFFFFFu, 123456789u}) {
        RandomGenerator random(state);
        for (int i = 0; i < 1000; ++i) ASSERT_LT(random.Next(7), 7u) << "from state " << state;
    }
}

TEST(RandomGenerator, FractionStepsInThousandthsBelowTheBound) {
    RandomGenerator random(42);
    std::set<int> thousandths;
    for (int i = 0; i < 20000; ++i) {
        // Fraction(4.0f, 0) gives multiples of 0.001 from 0 to 3.999, 4000 steps in all, and 20000
        // draws must reach more than 3000 of them.
        const float value = random.Fraction(4.0f, 0);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 4.0f);
        const float scaled = value * 1000.0f;
        ASSERT_NEAR(scaled, std::round(scaled), 1e-2);
        thousandths.insert(static_cast<int>(std::lround(scaled)));
    }
    EXPECT_GT(thousandths.size(), 3000u);  // values spread over the 4000 steps
    EXPECT_LE(*thousandths.rbegin(), 3999);
}

}  // namespace
}  // namespace tavn
