/*
 * Makes and steps one animation. Create turns the duration into frames at the timing's frame rate,
 * builds the path for path kinds or a two-value timer for timer kinds, and stores the flags. Step
 * then moves a cursor through the values, once a frame or, for timers, once the tick count allows.
 * At the end of a pass, TurnAtEnd reverses or restarts the list for back and loop. The animation
 * is finished once the cursor reaches the value count.
 */
#include "scene/CAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace tavn {
namespace {

constexpr double kMillisecondsPerSecond = 1000;
const irr::core::vector3df kTimerStart(0, 0, 0);  // a timer's value at once
const irr::core::vector3df kTimerEnd(1, 1, 1);    // its value once the time has passed
const irr::core::vector3df kEmptyListValue(1, 1, 1);

bool IsTimerKind(AnimationKind kind) {
    return kind == AnimationKind::Wait || kind == AnimationKind::Show || kind == AnimationKind::Hide ||
           kind == AnimationKind::DeleteWhenDone;
}

// Milliseconds in `duration` seconds, truncated and kept within the tick count's range.
uint32_t Milliseconds(float duration) {
    const double milliseconds = static_cast<double>(duration) * kMillisecondsPerSecond;
    // The negated test also sends NaN to 0; 0.5 seconds gives 500.
    if (!(milliseconds > 0)) return 0;
    if (milliseconds >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(milliseconds);
}

}  // namespace

CAnimation::CAnimation(const sys::TimeSource& clock) : clock_(&clock) {}

std::unique_ptr<CAnimation> CAnimation::Create(const AnimationTiming& timing, AnimationKind kind,
                                               std::optional<irr::core::vector3df> from, std::optional<irr::core::vector3df> to,
                                               float duration, bool blocking, bool back, bool loop) {
    const double frames = static_cast<double>(timing.framesPerSecond) * static_cast<double>(duration);
    // Timer kinds build no path, so only path kinds are refused beyond kMostPathFrames; a NaN
    // frame count passes this test and becomes 0 whole frames later.
    if (!IsTimerKind(kind) && frames > static_cast<double>(kMostPathFrames)) return nullptr;
    const irr::core::vector3df start = from.value_or(irr::core::vector3df());
    const irr::core::vector3df end = to.value_or(irr::core::vector3df());
    // A long path can fail to allocate; that failure returns none instead of escaping.
    try {
        auto animation = std::make_unique<CAnimation>(timing.clock != nullptr ? *timing.clock : sys::SystemClock());
        animation->kind_ = kind;
        animation->duration_ = duration;
        animation->blocking_ = blocking;
        animation->back_ = back;
        animation->loop_ = loop;
        switch (kind) {
            case AnimationKind::Move:
            case AnimationKind::Scale:
                animation->StartPath(LinearPath(start, end, frames));
                break;
            case AnimationKind::Alpha:
                // Alpha uses only the X component, with Y and Z held at 0.
                animation->StartPath(PerAxisPath({start.X, 0, 0}, {end.X, 0, 0}, frames));
                break;
            case AnimationKind::Rotation:
            case AnimationKind::Colour:
                animation->StartPath(PerAxisPath(start, end, frames));
                break;
            case AnimationKind::Bob:
                animation->StartPath(BobPath(start, end, frames));
                // The bob's values are positions, so after building it plays as a Move and Apply
                // positions the node with it.
                animation->kind_ = AnimationKind::Move;
                break;
            case AnimationKind::Wait:
            case AnimationKind::Show:
            case AnimationKind::Hide:
            case AnimationKind::DeleteWhenDone:
                animation->MakeTimer(duration);
                break;
            case AnimationKind::None:
                break;
        }
        return animation;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<CAnimation> CAnimation::CreateScalar(const AnimationTiming& timing, AnimationKind kind, float from, float to,
                                                     float duration, bool blocking, bool back, bool loop) {
    return Create(timing, kind, irr::core::vector3df(from, from, from), irr::core::vector3df(to, to, to), duration, blocking, back, loop);
}

std::unique_ptr<CAnimation> CAnimation::CreateTimer(const AnimationTiming& timing, AnimationKind kind, float duration) {
    return Create(timing, kind, std::nullopt, std::nullopt, duration, false, false, false);
}

// An empty path leaves the cursor at the end: the animation is finished before its first step.
void CAnimation::StartPath(AnimationValues values) {
    values_ = std::move(values);
    if (values_.empty()) return;
    cursor_ = kNotStarted;
    current_ = values_.front();
}

void CAnimation::MakeTimer(float duration) {
    timed_ = true;
    // Timers always block, whatever Create was given, so a Wait holds back every animation after
    // it until it finishes.
    blocking_ = true;
    // Starting at the current tick makes the timer due at once: a 0.5 s timer made at tick 1000
    // gives (0, 0, 0) on its first step, still returns it at 1499, and gives (1, 1, 1) and
    // finishes at 1500 or later.
    nextTick_ = clock_->TickCount();
    stepInterval_ = Milliseconds(duration);
    values_ = {kTimerStart, kTimerEnd};
    cursor_ = kNotStarted;
}

// The time since the last step is taken modulo 2^32, so timers keep running across the wrap of
// the tick count.
bool CAnimation::Due() const {
    const uint32_t lastStep = nextTick_ - stepInterval_;
    return clock_->TickCount() - lastStep >= stepInterval_;
}

irr::core::vector3df CAnimation::Step() {
    if (timed_ && !Due()) return current_;
    // A one-value list (a path of under two frames) shows its value in one step and is then
    // finished; an empty one yields (1, 1, 1).
    if (values_.size() <= 1) {
        cursor_ = Count();
        current_ = values_.empty() ? kEmptyListValue : values_.front();
        return current_;
    }
    if (cursor_ == kNotStarted) cursor_ = 0;
    if (cursor_ < Count()) current_ = values_[static_cast<size_t>(cursor_++)];
    // TurnAtEnd may restart the list and take its first value at once.
    if (cursor_ >= Count()) TurnAtEnd();
    // For paths stepInterval_ stays 0, so this only matters to timers, whose next value waits a
    // full interval from now.
    nextTick_ = clock_->TickCount() + stepInterval_;
    return current_;
}

// At the end of a pass a looping animation starts again (reversed when it plays back) and a
// playing-back one turns round once; the next pass's first value replaces this pass's last.
void CAnimation::TurnAtEnd() {
    // With values a, b, c, back alone plays a, b, c, b, a and finishes; back with loop plays a, b,
    // c, b, a, b, c, b…; loop alone plays a, b, a, b…, because the restarted a replaces c.
    if (loop_) {
        if (back_) std::reverse(values_.begin(), values_.end());
        cursor_ = kNotStarted;
        // The nested Step takes the first value and, with two or more values, leaves the cursor at
        // 1, so it does not come back here.
        Step();
    } else if (back_) {
        std::reverse(values_.begin(), values_.end());
        cursor_ = kNotStarted;
        Step();
        back_ = false;
    }
}

void CAnimation::Advance(int64_t steps) {
    // Each step goes through Step, so a timer still waits on the tick count and the extra steps of
    // an unexpired timer change nothing.
    for (int64_t step = 0; step < steps; ++step) Step();
}

}  // namespace tavn
