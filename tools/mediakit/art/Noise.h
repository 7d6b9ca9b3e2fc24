// Seeded randomness for the pictures and models: a small generator whose numbers depend only on
// its seed, and smooth value noise that repeats with a period (so tiled textures have no seams).
#pragma once

#include <cstdint>
#include <vector>

namespace wyndale::mediakit {

class Noise {
public:
    // Noise over a lattice of period by period cells, seeded.
    Noise(uint32_t seed, int period);

    // Smooth noise in 0..1 at (x, y) in lattice cells; repeats every period cells.
    float At(float x, float y) const;
    // Octaves of At() at doubling frequency and halving weight, in 0..1.
    float Fractal(float x, float y, int octaves) const;

    // The next number of a seeded sequence in 0..1 (the state is the caller's).
    static float Next(uint32_t& state);
    // The next number in low..high.
    static float Between(uint32_t& state, float low, float high);

private:
    float Lattice(int x, int y) const;

    int period_;                 // cells before the noise repeats
    std::vector<float> values_;  // period x period lattice values in 0..1
};

}  // namespace wyndale::mediakit
