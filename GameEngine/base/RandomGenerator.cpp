/*
 * Holds the engine's Park-Miller state, seeded from the host clocks and stepped on 16-bit halves
 * so no product overflows 32 bits.
 */
#include "base/RandomGenerator.h"

#include "sys/Clock.h"

#include <cstdlib>
#include <ctime>

namespace tavn {
namespace {

constexpr uint32_t kMultiplier = 16807;
constexpr uint32_t kLow31Bits = 0x7FFFFFFF;
constexpr int kDefaultResolution = 1000;

// 2^31 is 1 modulo 2^31 - 1, so the high bit is dropped and counted as 1: 0x80000005 folds to 6.
uint32_t FoldModulus(uint32_t value) { return value > kLow31Bits ? (value & kLow31Bits) + 1 : value; }

}  // namespace

uint32_t RandomGenerator::SeedFromHost(const sys::TimeSource& clock) {
    const auto now = static_cast<uint32_t>(std::time(nullptr));
    std::srand(now);
    // The first rand() only decides whether a second one is used.
    uint32_t state = std::rand() != 0 ? static_cast<uint32_t>(std::rand()) & kLow31Bits : 1;
    state += (now & 0xFFFFFF) + static_cast<uint32_t>(clock.PerformanceCount());
    // The generator sticks at 0 forever; a seed that lands there starts from 1 instead.
    return state == 0 ? 1 : state;
}

uint32_t RandomGenerator::Next(uint32_t n) {
    if (n == 0) return 0;
    uint32_t lo = kMultiplier * (state_ & 0xFFFF);
    const uint32_t hi = kMultiplier * (state_ >> 16);
    lo = FoldModulus(lo + ((hi & 0x7FFF) << 16));
    lo = FoldModulus(lo + (hi >> 15));
    state_ = lo;
    return state_ % n;
}

float RandomGenerator::Fraction(float upper, int resolution) {
    if (resolution == 0) resolution = kDefaultResolution;
    // Example: upper 1.5 at resolution 1000 gives 1500 steps and results from 0 to 1.499; fewer
    // than one step gives 0.
    const auto steps = static_cast<uint32_t>(upper * static_cast<float>(resolution));
    return static_cast<float>(Next(steps)) / static_cast<float>(resolution);
}

}  // namespace tavn
