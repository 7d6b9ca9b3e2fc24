// The media kit's random numbers: SplitMix64, fully defined here so that one seed gives the same
// deals and the same noise on every machine and standard library. Not for sharing between threads.
#pragma once

#include <cstdint>
#include <string_view>

namespace wyndale::mediakit {

class KitRandom {
public:
    explicit KitRandom(uint64_t seed) : state_(seed) {}
    // A generator seeded from a base seed and a name, so each product gets its own stream.
    KitRandom(uint64_t seed, std::string_view name);

    uint64_t Next();                 // 64 random bits
    uint32_t Below(uint32_t bound);  // an integer 0 <= r < bound, without bias; 0 for bound 0
    double Unit();                   // a number 0 <= x < 1
    double Signed();                 // a number -1 <= x < 1

private:
    uint64_t state_;  // generator state
};

}  // namespace wyndale::mediakit
