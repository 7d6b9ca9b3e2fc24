// The engine's random numbers: the Park-Miller minimal standard generator (multiplier 16807,
// modulus 2^31 - 1), computed without overflow on 16-bit halves. Not for sharing between threads.
#pragma once

#include <cstdint>

namespace tavn {

namespace sys { class TimeSource; }

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t state = 1) : state_(state) {}

    // A state drawn from the C library's generator seeded with the time, mixed with the clocks.
    static uint32_t SeedFromHost(const sys::TimeSource& clock);

    // An integer 0 <= r < n; 0 without advancing the state when n is 0.
    uint32_t Next(uint32_t n);

    // A value from 0 up to (not reaching) upper in steps of 1/resolution; resolution 0 means 1000.
    float Fraction(float upper, int resolution);

    uint32_t State() const { return state_; }
    void SetState(uint32_t state) { state_ = state; }

private:
    uint32_t state_;  // generator state
};

}  // namespace tavn
