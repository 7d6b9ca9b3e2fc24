/*
 * Turns a Colour animation's vector into an opaque colour with one channel per component. Each
 * component is truncated toward zero and keeps its low 8 bits, so 300.7 gives 44 and -1 gives 255.
 * NaN, infinities and magnitudes beyond 64-bit range give 0.
 */
#include "scene/AnimationColour.h"

#include <cmath>

namespace tavn {
namespace {

constexpr uint32_t kOpaque = 255;
constexpr double kWholeRange = 9.2e18;  // within the range of 64-bit whole numbers

}  // namespace

uint8_t AnimationColourChannel(float component) {
    const double whole = std::trunc(static_cast<double>(component));
    // The negated test also catches NaN, since every comparison with NaN is false. The int64 cast
    // below is reached only for values in range.
    if (!(std::fabs(whole) < kWholeRange)) return 0;
    return static_cast<uint8_t>(static_cast<int64_t>(whole) & 0xFF);
}

irr::video::SColor AnimationColour(const irr::core::vector3df& value) {
    return irr::video::SColor(kOpaque, AnimationColourChannel(value.X), AnimationColourChannel(value.Y), AnimationColourChannel(value.Z));
}

}  // namespace tavn
