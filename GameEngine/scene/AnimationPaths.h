// The value lists of animations, worked out in full when an animation is made: the linear path
// (all axes in step over the largest span), the per-axis path (each axis over its own span) and
// the bob path (an oscillation that starts and ends half-way). A path is counted in frames: the
// frame-rate cap times the animation's length in seconds.
//
// Values, increments and running sums are single-precision; spans, differences, quotients and
// products are formed in double precision from them; conversions to whole numbers truncate.
// Pure arithmetic, no state.
#pragma once

#include "core/IrrlichtApi.h"

#include <cstdint>
#include <vector>

namespace tavn {

using AnimationValues = std::vector<irr::core::vector3df>;  // a path, first value first

constexpr int64_t kMostPathFrames = 1'000'000;  // longer paths are refused (almost 14 hours at 20 per second)

// Whole frames in `frames` (F times the length in seconds): truncated, 0 for none or not a number,
// at most kMostPathFrames.
int64_t WholeFrames(double frames);

// From `from` to `to` with the largest span of the three axes setting the pace: about frames - 1
// values, the last replaced by `to`. Empty when from and to are equal; `to` alone for paths of
// fewer than two frames.
AnimationValues LinearPath(const irr::core::vector3df& from, const irr::core::vector3df& to, double frames);

// Each axis from its `from` to its `to` over the same number of frames, holding its end value once
// there; at least one value, the last being `to`.
AnimationValues PerAxisPath(const irr::core::vector3df& from, const irr::core::vector3df& to, double frames);

// Down from the middle to `from`, up to `to` and back to the middle, resting at both ends: whole
// frames values, then the middle once more. Just the middle for bobs of 8 frames or fewer.
AnimationValues BobPath(const irr::core::vector3df& from, const irr::core::vector3df& to, double frames);

}  // namespace tavn
