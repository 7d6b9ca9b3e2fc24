/*
 * Builds a period by period grid of pseudo-random values from the seed with xorshift32. Queries
 * blend the four grid values around a point with smoothed weights, and wrap indices so the noise
 * tiles. Fractal adds several such queries. Next and Between are static and advance a state the
 * caller holds, so any number of independent sequences can run side by side.
 */
#include "art/Noise.h"

#include <cmath>

namespace wyndale::mediakit {
namespace {

// Smoothstep: 0 maps to 0 and 1 maps to 1, with zero slope at both ends, so the blend has no
// creases at cell borders; t=0.25 gives 0.15625.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// The period is raised to at least 1 so the modulo in Lattice never divides by zero; the grid is
// filled row by row from the seed.
Noise::Noise(uint32_t seed, int period) : period_(period < 1 ? 1 : period) {
    uint32_t state = seed;
    values_.resize(static_cast<size_t>(period_) * static_cast<size_t>(period_));
    for (float& value : values_) value = Next(state);
}

float Noise::Next(uint32_t& state) {
    // xorshift32; a zero state would stay zero
    if (state == 0) state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits divided by 2^24 give a value in [0, 1); 1 itself is never reached.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

float Noise::Between(uint32_t& state, float low, float high) { return low + (high - low) * Next(state); }

float Noise::Lattice(int x, int y) const {
    // The double modulo wraps negative cells too: with period 4, x=-1 gives -1 % 4 = -1, then
    // (-1+4) % 4 = 3.
    const int wx = ((x % period_) + period_) % period_;
    const int wy = ((y % period_) + period_) % period_;
    return values_[static_cast<size_t>(wy) * static_cast<size_t>(period_) + static_cast<size_t>(wx)];
}

float Noise::At(float x, float y) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    // Bilinear blend along x on the two rows, then along y; at x=2.5, tx=Smooth(0.5)=0.5, the
    // midpoint of cells 2 and 3.
    const float top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * tx;
    const float bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

float Noise::Fractal(float x, float y, int octaves) const {
    float sum = 0;
    float weight = 0.5f;
    float total = 0;
    float scale = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += At(x * scale, y * scale) * weight;
        total += weight;
        weight *= 0.5f;
        scale *= 2;
    }
    // Dividing by the summed weights keeps the result in 0..1 (three octaves weigh 0.875); zero or
    // negative octaves give 0.
    return total > 0 ? sum / total : 0;
}

}  // namespace wyndale::mediakit
