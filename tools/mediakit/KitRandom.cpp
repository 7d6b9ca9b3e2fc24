// SplitMix64 steps, rejection for bounded integers, 53-bit fractions.
#include "KitRandom.h"

namespace wyndale::mediakit {

namespace {

constexpr uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ull;  // SplitMix64 increment
constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;    // FNV-1a start for names
constexpr uint64_t kFnvPrime = 0x100000001B3ull;          // FNV-1a multiplier
constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;

}  // namespace

KitRandom::KitRandom(uint64_t seed, std::string_view name) : state_(seed) {
    uint64_t hash = kFnvOffset;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * kFnvPrime;
    state_ ^= hash;
    Next();
}

uint64_t KitRandom::Next() {
    uint64_t z = (state_ += kGoldenGamma);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t KitRandom::Below(uint32_t bound) {
    if (bound == 0) return 0;
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;  // values at or above it would bias
    uint64_t value = Next();
    while (value >= limit) value = Next();
    return static_cast<uint32_t>(value % bound);
}

double KitRandom::Unit() { return static_cast<double>(Next() >> 11) * kTwoToMinus53; }

double KitRandom::Signed() { return Unit() * 2.0 - 1.0; }

}  // namespace wyndale::mediakit
