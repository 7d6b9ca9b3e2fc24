// The colour a Colour animation's value stands for: opaque, with red, green and blue the value's
// components truncated to whole numbers and kept to their low 8 bits.
#pragma once

#include "core/IrrlichtApi.h"

#include <cstdint>

namespace tavn {

// One channel: the component truncated towards zero, low 8 bits; 0 for a component beyond any
// whole number.
uint8_t AnimationColourChannel(float component);

// Alpha 255 and the three channels.
irr::video::SColor AnimationColour(const irr::core::vector3df& value);

}  // namespace tavn
