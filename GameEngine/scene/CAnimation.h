// One animation of an item: a list of values (three floats each) worked out in full when it is
// made, a cursor through them and the loop, back and blocking flags. Path animations (Move, Bob,
// Scale, Alpha, Rotation, Colour) take one value per step, that is per frame; timer animations
// (Wait, Show, Hide, Delete when done) give (0, 0, 0) at once and (1, 1, 1) once their time has
// passed on the millisecond tick count.
//
// Paths are counted in frames of the frame-rate cap in force when the animation is made. Main
// thread only.
#pragma once

#include "core/FramePacer.h"
#include "core/IrrlichtApi.h"
#include "scene/AnimationPaths.h"
#include "sys/Clock.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace tavn {

// What an animation does to its item; the numbers are the engine's kind codes.
enum class AnimationKind : int32_t {
    None = 0,
    Move = 1,            // position
    Bob = 3,             // a bob path, played as a Move
    Scale = 6,
    Alpha = 7,
    Rotation = 8,        // degrees
    Wait = 9,            // holds the animations after it
    Show = 10,
    Hide = 11,
    Colour = 13,         // red, green, blue
    DeleteWhenDone = 17  // destroys the item
};

// What animations are timed by: the frame-rate cap paths are counted in and the tick count timers
// wait on.
struct AnimationTiming {
    int32_t framesPerSecond = 0;                         // the frame-rate cap; paths of 0 frames hold their end
    const sys::TimeSource* clock = &sys::SystemClock();  // the millisecond tick count

    // The cap the pacer holds now, and the clock.
    static AnimationTiming Of(const FramePacer& pacer, const sys::TimeSource& clock) { return {pacer.Cap(), &clock}; }
};

class CAnimation {
public:
    // All flags false, no values, the cursor at the end, current value and times 0.
    explicit CAnimation(const sys::TimeSource& clock = sys::SystemClock());

    // A new animation of the kind from `from` to `to` (none: (0, 0, 0)) over `duration` seconds;
    // none when memory is short or the path would be absurdly long.
    static std::unique_ptr<CAnimation> Create(const AnimationTiming& timing, AnimationKind kind,
                                              std::optional<irr::core::vector3df> from, std::optional<irr::core::vector3df> to,
                                              float duration, bool blocking, bool back, bool loop);
    // Create from (from, from, from) to (to, to, to).
    static std::unique_ptr<CAnimation> CreateScalar(const AnimationTiming& timing, AnimationKind kind, float from, float to,
                                                    float duration, bool blocking, bool back, bool loop);
    // Create without from or to, not blocking, no back, no loop (timer kinds block all the same).
    static std::unique_ptr<CAnimation> CreateTimer(const AnimationTiming& timing, AnimationKind kind, float duration = 0);

    irr::core::vector3df Step();  // the current value after one step
    void Advance(int64_t steps);  // that many steps at once
    bool IsFinished() const { return cursor_ >= Count(); }

    AnimationKind Kind() const { return kind_; }
    float Duration() const { return duration_; }
    bool Loop() const { return loop_; }
    bool Back() const { return back_; }
    bool Timed() const { return timed_; }
    bool Blocking() const { return blocking_; }
    const AnimationValues& Values() const { return values_; }
    const irr::core::vector3df& Current() const { return current_; }
    uint32_t NextTick() const { return nextTick_; }
    uint32_t StepInterval() const { return stepInterval_; }

private:
    static constexpr int64_t kNotStarted = -1;  // the cursor before the first value

    int64_t Count() const { return static_cast<int64_t>(values_.size()); }
    bool Due() const;  // a timed animation's time has come
    void StartPath(AnimationValues values);
    void MakeTimer(float duration);
    void TurnAtEnd();

    const sys::TimeSource* clock_;        // the tick count
    bool loop_ = false;                   // restart at the end, for ever
    bool back_ = false;                   // play the values back once at the end of the first pass
    bool timed_ = false;                  // steps wait for the tick count
    bool blocking_ = false;               // the animations after it wait while it runs
    AnimationKind kind_ = AnimationKind::None;
    float duration_ = 0;                  // seconds, as made
    AnimationValues values_;              // the path
    int64_t cursor_ = 0;                  // the next value; kNotStarted, or the count at the end
    irr::core::vector3df current_;        // the value the item receives
    uint32_t nextTick_ = 0;               // a timed animation does not step before this tick
    uint32_t stepInterval_ = 0;           // ms between the two steps of a timer
};

}  // namespace tavn
