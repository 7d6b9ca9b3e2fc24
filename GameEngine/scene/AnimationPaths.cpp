/*
 * Builds the whole value list of a path animation up front. LinearPath moves all three axes
 * together, paced by the largest span. PerAxisPath lets each axis reach its end on its own.
 * BobPath swings between the two ends with pauses. Each turns the frame count into whole frames,
 * advances a value by a per-frame increment and tracks progress in a single-precision running sum;
 * a cap of two values beyond the frame count stops the loop if rounding ever keeps that sum from
 * growing.
 */
#include "scene/AnimationPaths.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavn {
namespace {

constexpr int kAxes = 3;
constexpr int64_t kShortestLinearPath = 2;  // frames a linear path needs to hold more than its end
constexpr double kBobRestFrames = 8;        // frames of a bob spent resting at its ends
constexpr int kBobRest = 2;                 // values a bob holds at an end it has reached
constexpr double kBobMiddle = 4;            // the bob starts a quarter of its swing from `from`
constexpr int64_t kSpareValues = 2;         // values beyond the frame count that end a runaway path

float& Axis(irr::core::vector3df& value, int axis) { return axis == 0 ? value.X : axis == 1 ? value.Y : value.Z; }

float Axis(const irr::core::vector3df& value, int axis) { return axis == 0 ? value.X : axis == 1 ? value.Y : value.Z; }

double Difference(float to, float from) { return static_cast<double>(to) - static_cast<double>(from); }

// A running sum held in single precision, the addition formed in double precision.
float Accumulate(float sum, double step) { return static_cast<float>(static_cast<double>(sum) + step); }

size_t MostValues(int64_t frames) { return static_cast<size_t>(frames + kSpareValues); }

const irr::core::vector3df kNoMargin;

// value <= end + margin on every axis.
bool AtOrBelow(const irr::core::vector3df& value, const irr::core::vector3df& end, const irr::core::vector3df& margin) {
    for (int axis = 0; axis < kAxes; ++axis) {
        if (static_cast<double>(Axis(value, axis)) > static_cast<double>(Axis(end, axis)) + static_cast<double>(Axis(margin, axis))) return false;
    }
    return true;
}

// value >= end - margin on every axis.
bool AtOrAbove(const irr::core::vector3df& value, const irr::core::vector3df& end, const irr::core::vector3df& margin) {
    for (int axis = 0; axis < kAxes; ++axis) {
        if (static_cast<double>(Axis(value, axis)) < static_cast<double>(Axis(end, axis)) - static_cast<double>(Axis(margin, axis))) return false;
    }
    return true;
}

}  // namespace

int64_t WholeFrames(double frames) {
    // The negated test also sends NaN to 0, since NaN compares false with everything.
    if (!(frames > 0)) return 0;
    if (frames >= static_cast<double>(kMostPathFrames)) return kMostPathFrames;
    return static_cast<int64_t>(frames);
}

AnimationValues LinearPath(const irr::core::vector3df& from, const irr::core::vector3df& to, double frames) {
    double span = 0;
    for (int axis = 0; axis < kAxes; ++axis) span = std::max(span, std::fabs(Difference(Axis(to, axis), Axis(from, axis))));
    AnimationValues values;
    if (span == 0) return values;
    const int64_t count = WholeFrames(frames);
    // A path of zero or one whole frame jumps straight to its end in a single value.
    if (count < kShortestLinearPath) return {to};
    // span / step equals the frame count, so each axis moves its difference over that count: an
    // axis 5 from its end over 10 frames moves 0.5 a frame.
    const double step = span / static_cast<double>(count);
    irr::core::vector3df increment;
    for (int axis = 0; axis < kAxes; ++axis) {
        Axis(increment, axis) = static_cast<float>(Difference(Axis(to, axis), Axis(from, axis)) / (span / step));
    }
    float travelled = 0;
    irr::core::vector3df value = from;
    // From X 0 to X 10 over 5 frames: step 2, and values 0, 2, 4, 6 are pushed before 8 > 8 fails;
    // the last is then replaced, giving 0, 2, 4, 10.
    while (span - step > static_cast<double>(travelled) && values.size() < MostValues(count)) {
        values.push_back(value);
        value += increment;
        travelled = Accumulate(travelled, step);
    }
    if (!values.empty()) values.back() = to;
    return values;
}

AnimationValues PerAxisPath(const irr::core::vector3df& from, const irr::core::vector3df& to, double frames) {
    // At least one frame keeps each step finite and makes the loop below run at least once, so
    // values.back() is always there.
    const int64_t count = std::max<int64_t>(WholeFrames(frames), 1);
    std::array<double, kAxes> span{};
    std::array<double, kAxes> step{};
    std::array<float, kAxes> travelled{};
    irr::core::vector3df increment;
    for (int axis = 0; axis < kAxes; ++axis) {
        const double difference = Difference(Axis(to, axis), Axis(from, axis));
        span[axis] = std::fabs(difference);
        step[axis] = span[axis] / static_cast<double>(count);
        // An axis with no span keeps a zero increment, since the division would be 0 / 0.
        if (span[axis] != 0) Axis(increment, axis) = static_cast<float>(difference / (span[axis] / step[axis]));
    }
    AnimationValues values;
    irr::core::vector3df position = from;
    int done = 0;
    // The loop ends after the first pass in which every axis has reached its end; that pass pushes
    // `to` itself.
    while (done < kAxes && values.size() < MostValues(count)) {
        irr::core::vector3df value;
        done = 0;
        for (int axis = 0; axis < kAxes; ++axis) {
            // From (0, 0, 0) to (4, 2, 0) over 2 frames: the first pass gives (0, 0, 0) with Z
            // already done; the second finds X and Y at 2 > 2 and 1 > 1 false and gives (4, 2, 0).
            if (span[axis] - step[axis] > static_cast<double>(travelled[axis])) {
                Axis(value, axis) = Axis(position, axis);
                Axis(position, axis) += Axis(increment, axis);
            } else {
                Axis(value, axis) = Axis(to, axis);
                ++done;
            }
        }
        values.push_back(value);
        for (int axis = 0; axis < kAxes; ++axis) travelled[axis] = Accumulate(travelled[axis], step[axis]);
    }
    values.back() = to;
    return values;
}

AnimationValues BobPath(const irr::core::vector3df& from, const irr::core::vector3df& to, double frames) {
    std::array<double, kAxes> swing{};
    irr::core::vector3df middle;
    for (int axis = 0; axis < kAxes; ++axis) {
        swing[axis] = 2 * std::fabs(Difference(Axis(to, axis), Axis(from, axis)));
        // middle is `from` plus half the distance between the ends on each axis.
        Axis(middle, axis) = static_cast<float>(static_cast<double>(Axis(from, axis)) + swing[axis] / kBobMiddle);
    }
    const double moving = frames - kBobRestFrames;
    // Eight or fewer frames, or NaN, leave no time to move.
    if (!(moving > 0)) return {middle};
    irr::core::vector3df perValue;
    for (int axis = 0; axis < kAxes; ++axis) Axis(perValue, axis) = static_cast<float>(swing[axis] / moving);
    // Adding the rest frames back gives the frame count again, so the loop makes one value per
    // whole frame.
    const int64_t count = WholeFrames(moving + kBobRestFrames);
    AnimationValues values;
    irr::core::vector3df position = middle;
    float direction = -1;
    int rest = 0;
    // From X 0 to X 4 over 16 frames (perValue 1, middle 2): 2, 1, 1, 0, 0, 0, 1, 2, 3, 3, 4, 4,
    // 4, 3, 2, 1, then the closing 2.
    for (int64_t index = 0; index < count; ++index) {
        values.push_back(position);
        if (rest > 0) {
            --rest;
            continue;
        }
        position += perValue * direction;
        if (direction < 0) {
            // Reaching or passing the end on every axis turns the bob round after two values of
            // rest; coming within one step of it on every axis first holds one value.
            if (AtOrBelow(position, from, kNoMargin)) {
                direction = 1;
                rest = kBobRest;
            } else if (AtOrBelow(position, from, perValue)) {
                rest = 1;
            }
        } else if (AtOrAbove(position, to, kNoMargin)) {
            direction = -1;
            rest = kBobRest;
        } else if (AtOrAbove(position, to, perValue)) {
            rest = 1;
        }
    }
    values.push_back(middle);
    return values;
}

}  // namespace tavn
