// Animations: what each kind builds, the cursor's runs once, with back, with loop and with both,
// Advance, and the timer kinds waiting on the tick count (across its wrap as well).
#include "scene/CAnimation.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tavn {
namespace {

using irr::core::vector3df;

constexpr int32_t kGameRate = 20;  // the game's frame-rate cap

// Shares one fake clock with every animation made here; the tests set its tick by hand, so timers
// see exactly the times a case chooses.
class AnimationStepTest : public ::testing::Test {
protected:
    // Builds a path through CAnimation::Create at the game rate unless a rate is given, and fails
    // the test on nullptr while still returning it. The literal false sits in the slot that
    // CreateScalar's test sets to true to get Blocking(), so these paths start non-blocking; timer
    // kinds still report Blocking, as EachKindBuildsItsPath expects.
    std::unique_ptr<CAnimation> Make(AnimationKind kind, vector3df from, vector3df to, float duration, bool back = false,
                                     bool loop = false, int32_t rate = kGameRate) {
        auto animation = CAnimation::Create({rate, &clock}, kind, from, to, duration, false, back, loop);
        EXPECT_NE(animation, nullptr);
        return animation;
    }

    // The x of the current value after each of `steps` steps.
    static std::vector<float> Run(CAnimation& animation, int steps) {
        // Only X is kept, because the paths stepped through Run change along X alone.
        std::vector<float> xs;
        for (int step = 0; step < steps; ++step) xs.push_back(animation.Step().X);
        return xs;
    }

    // Its tick is the time the timer kinds read, in milliseconds.
    test::FakeClock clock;
    // The timing handed to CreateScalar and CreateTimer, which take it directly instead of going
    // through Make.
    AnimationTiming timing{kGameRate, &clock};
};

TEST_F(AnimationStepTest, ANewAnimationIsFinishedAndEmpty) {
    const CAnimation animation(clock);
    EXPECT_TRUE(animation.IsFinished());
    EXPECT_TRUE(animation.Values().empty());
    // With no values Current reads (0, 0, 0), while Step on such an animation gives (1, 1, 1), as
    // OneValueIsGivenOnceAndNoValueGivesOnes expects.
    EXPECT_EQ(animation.Current(), vector3df(0, 0, 0));
    EXPECT_FALSE(animation.Loop() || animation.Back() || animation.Timed() || animation.Blocking());
    EXPECT_EQ(animation.NextTick(), 0u);
    EXPECT_EQ(animation.StepInterval(), 0u);
}

TEST_F(AnimationStepTest, EachKindBuildsItsPath) {
    struct KindCase {
        AnimationKind kind;
        AnimationKind playedAs;
        size_t values;
        bool timed;
    };
    // From (0, 0, 0) to (40, 20, 0) over 1 s at 20 frames per second.
    const std::vector<KindCase> cases = {
        {AnimationKind::Move, AnimationKind::Move, 19, false},     {AnimationKind::Scale, AnimationKind::Scale, 19, false},
        {AnimationKind::Alpha, AnimationKind::Alpha, 20, false},   {AnimationKind::Rotation, AnimationKind::Rotation, 20, false},
        {AnimationKind::Colour, AnimationKind::Colour, 20, false}, {AnimationKind::Bob, AnimationKind::Move, 21, false},
        {AnimationKind::Wait, AnimationKind::Wait, 2, true},       {AnimationKind::Show, AnimationKind::Show, 2, true},
        {AnimationKind::Hide, AnimationKind::Hide, 2, true},       {AnimationKind::DeleteWhenDone, AnimationKind::DeleteWhenDone, 2, true},
        {static_cast<AnimationKind>(5), static_cast<AnimationKind>(5), 0, false},
    };
    // One second at 20 frames per second is 20 frames. Move and Scale keep 19 values, Alpha,
    // Rotation and Colour keep 20, and Bob keeps 21 but reports itself as Move. The four timer
    // kinds keep 2 values and are timed, and the raw kind value 5 builds nothing at all.
    for (const KindCase& kind : cases) {
        SCOPED_TRACE(static_cast<int>(kind.kind));
        const auto animation = Make(kind.kind, {0, 0, 0}, {40, 20, 0}, 1);
        EXPECT_EQ(animation->Kind(), kind.playedAs);
        EXPECT_EQ(animation->Values().size(), kind.values);
        EXPECT_EQ(animation->Timed(), kind.timed);
        // Make passes false for blocking, so only the timer kinds report Blocking here, and they
        // do so by themselves.
        EXPECT_EQ(animation->Blocking(), kind.timed);
        // An animation counts as finished exactly when it holds no values.
        EXPECT_EQ(animation->IsFinished(), kind.values == 0);
    }
}

TEST_F(AnimationStepTest, AlphaRunsOnXAloneAndEndsExactlyOnItsEnd) {
    // The ends' y and z (7 and 9) are given so the test can show they are dropped.
    const auto alpha = Make(AnimationKind::Alpha, {0.001f, 7, 7}, {1.0f, 9, 9}, 1);
    ASSERT_EQ(alpha->Values().size(), 20u);
    EXPECT_EQ(alpha->Values().front(), vector3df(0.001f, 0, 0));
    // The comparison is exact, so the last value has to be the given end itself, not a sum of 19
    // float steps from 0.001.
    EXPECT_EQ(alpha->Values().back(), vector3df(1.0f, 0, 0));
    // Before any step, Current is the first value.
    EXPECT_EQ(alpha->Current(), vector3df(0.001f, 0, 0));
}

TEST_F(AnimationStepTest, TheScalarFormUsesOneValueOnEveryAxis) {
    // The single float is copied onto x, y and z, and the true in the first flag slot makes the
    // animation blocking.
    const auto scale = CAnimation::CreateScalar(timing, AnimationKind::Scale, 1.0f, 2.0f, 1, true, false, false);
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(scale->Blocking());
    EXPECT_EQ(scale->Values().front(), vector3df(1, 1, 1));
    EXPECT_EQ(scale->Values().back(), vector3df(2, 2, 2));
}

TEST_F(AnimationStepTest, AMoveToWhereItIsIsFinishedBeforeItsFirstStep) {
    // A Move whose start equals its end keeps no values, so Current reads (0, 0, 0) rather than
    // (5, 5, 5).
    const auto move = Make(AnimationKind::Move, {5, 5, 5}, {5, 5, 5}, 1);
    EXPECT_TRUE(move->IsFinished());
    EXPECT_EQ(move->Current(), vector3df(0, 0, 0));
}

TEST_F(AnimationStepTest, RunsOnceWithBackWithLoopAndWithBoth) {
    struct RunCase {
        std::string name;
        bool back;
        bool loop;
        std::vector<float> xs;
        int finishedAfter;  // steps after which it is finished; 0 for never
    };
    // Values 0, 10, 20, 50 (from 0 to 50 over 1 s at 5 frames per second).
    const std::vector<RunCase> cases = {
        {"once", false, false, {0, 10, 20, 50, 50, 50, 50, 50, 50, 50, 50}, 4},
        {"back", true, false, {0, 10, 20, 50, 20, 10, 0, 0, 0, 0, 0}, 7},
        {"loop", false, true, {0, 10, 20, 0, 10, 20, 0, 10, 20, 0, 10}, 0},
        {"loop and back", true, true, {0, 10, 20, 50, 20, 10, 0, 10, 20, 50, 20}, 0},
    };
    for (const RunCase& run : cases) {
        SCOPED_TRACE(run.name);
        // Rate 5 over 1 s is 5 frames, and Move keeps 4 values: 0, 10, 20 and then 50, the end
        // itself rather than 30. Once stops on 50 and is finished after step 4. Back walks 50, 20,
        // 10, 0 without repeating 50 and is finished after step 7. Loop restarts at 0 and never
        // shows 50. Loop and back turns at 0 without repeating it, which gives a period of 6.
        const auto animation = Make(AnimationKind::Move, {0, 0, 0}, {50, 0, 0}, 1, run.back, run.loop, 5);
        std::vector<float> xs;
        int finishedAfter = 0;
        for (int step = 1; step <= static_cast<int>(run.xs.size()); ++step) {
            xs.push_back(animation->Step().X);
            // Records only the first step at which the animation is finished; it stays 0 if that
            // never happens.
            if (finishedAfter == 0 && animation->IsFinished()) finishedAfter = step;
        }
        EXPECT_EQ(xs, run.xs);
        EXPECT_EQ(finishedAfter, run.finishedAfter);
    }
}

TEST_F(AnimationStepTest, AScaleWithBackTurnsOnItsEndValue) {
    // 0.15 s at 20 frames per second is 3 frames, and the run shows two values, 1.0 and 1.15. With
    // back, the third step returns to 1.0 without giving 1.15 twice, and after that the animation
    // is finished.
    const auto scale = CAnimation::CreateScalar(timing, AnimationKind::Scale, 1.0f, 1.15f, 0.15f, false, true, false);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(Run(*scale, 3), (std::vector<float>{1.0f, 1.15f, 1.0f}));
    EXPECT_TRUE(scale->IsFinished());
}

TEST_F(AnimationStepTest, ALoopingTurnNeverShowsItsLastValue) {
    // Twenty values step by 360 / 20 = 18 from 0 to 324, and the last is the end, 360. A looping
    // path without back restarts before that last value, so it repeats every 19 steps, and 41
    // steps cover two rounds and three more.
    const auto turn = Make(AnimationKind::Rotation, {0, 0, 0}, {0, 0, 360}, 1, false, true);
    std::vector<float> zs;
    for (int step = 0; step < 41; ++step) zs.push_back(turn->Step().Z);
    // 0, 18, ..., 324 and round again: 360 is never shown.
    for (int step = 0; step < 41; ++step) EXPECT_EQ(zs[static_cast<size_t>(step)], static_cast<float>(18 * (step % 19))) << step;
    // A looping path is never finished.
    EXPECT_FALSE(turn->IsFinished());
}

TEST_F(AnimationStepTest, AdvanceTakesThatManySteps) {
    // 23 steps are three whole periods of six (0, 10, 20, 50, 20, 10) and five more, so to match
    // Step, Advance has to follow the same turns and restarts.
    for (int steps : {0, 1, 5, 23}) {
        SCOPED_TRACE(steps);
        const auto stepped = Make(AnimationKind::Move, {0, 0, 0}, {50, 0, 0}, 1, true, true, 5);
        const auto advanced = Make(AnimationKind::Move, {0, 0, 0}, {50, 0, 0}, 1, true, true, 5);
        Run(*stepped, steps);
        advanced->Advance(steps);
        // The state is compared through the value each one gives on its next step.
        EXPECT_EQ(advanced->Step(), stepped->Step());
    }
}

TEST_F(AnimationStepTest, OneValueIsGivenOnceAndNoValueGivesOnes) {
    // Unlike Move, whose equal ends give no values, Rotation keeps one value here. That value is
    // given once, even with loop and back set.
    const auto single = Make(AnimationKind::Rotation, {0, 0, 90}, {0, 0, 90}, 1, true, true);
    EXPECT_FALSE(single->IsFinished());
    EXPECT_EQ(single->Step(), vector3df(0, 0, 90));
    EXPECT_TRUE(single->IsFinished());
    CAnimation empty(clock);
    // Stepping an animation with no values gives (1, 1, 1).
    EXPECT_EQ(empty.Step(), vector3df(1, 1, 1));
}

TEST_F(AnimationStepTest, TimersActOnceTheirTimeHasPassed) {
    struct TimerCase {
        std::string name;
        uint32_t start;     // tick at creation
        float duration;     // seconds
        uint32_t interval;  // ms expected
    };
    // The interval is the seconds times 1000 with the fraction dropped, so 0.0999 becomes 99.9 and
    // then 99. Starting 0x100 ticks before the wrap, adding 1000 passes the top of uint32_t, and
    // the test's unsigned sums wrap the same way.
    const std::vector<TimerCase> cases = {
        {"half a second", 1000, 0.5f, 500},
        {"no time", 1000, 0, 0},
        {"across the wrap of the tick count", 0xFFFFFF00u, 1.0f, 1000},
        {"a truncated length", 1000, 0.0999f, 99},
    };
    for (const TimerCase& timer : cases) {
        SCOPED_TRACE(timer.name);
        clock.tick = timer.start;
        const auto show = CAnimation::CreateTimer(timing, AnimationKind::Show, timer.duration);
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->StepInterval(), timer.interval);
        // The first step gives (0, 0, 0) even when no time is asked for, because that step starts
        // the wait.
        EXPECT_EQ(show->Step(), vector3df(0, 0, 0));
        if (timer.interval > 0) {
            // One millisecond before the interval has passed, the timer is still waiting.
            clock.tick = timer.start + timer.interval - 1;
            EXPECT_EQ(show->Step(), vector3df(0, 0, 0));
            EXPECT_FALSE(show->IsFinished());
        }
        // When exactly the interval has passed, the step gives (1, 1, 1) and the timer is
        // finished.
        clock.tick = timer.start + timer.interval;
        EXPECT_EQ(show->Step(), vector3df(1, 1, 1));
        EXPECT_TRUE(show->IsFinished());
    }
}

TEST_F(AnimationStepTest, ATimerWaitsFromItsFirstStepNotFromItsCreation) {
    const auto wait = CAnimation::CreateTimer(timing, AnimationKind::Wait, 1);
    ASSERT_NE(wait, nullptr);
    // These 5000 ms pass before the first step, so they do not count toward the wait.
    clock.tick += 5000;
    EXPECT_EQ(wait->Step(), vector3df(0, 0, 0));
    clock.tick += 999;
    EXPECT_EQ(wait->Step(), vector3df(0, 0, 0));
    clock.tick += 1;
    EXPECT_EQ(wait->Step(), vector3df(1, 1, 1));
}

TEST_F(AnimationStepTest, AbsurdlyLongPathsAreRefused) {
    // 1e9 s at 20 frames per second would be 2e10 values, so the path is refused with nullptr, and
    // so is an infinite length.
    EXPECT_EQ(CAnimation::CreateScalar(timing, AnimationKind::Move, 0, 1, 1e9f, false, false, false), nullptr);
    EXPECT_EQ(CAnimation::CreateScalar(timing, AnimationKind::Alpha, 0, 1, std::numeric_limits<float>::infinity(), false, false, false),
              nullptr);
    const auto wait = CAnimation::CreateTimer(timing, AnimationKind::Wait, 1e9f);
    ASSERT_NE(wait, nullptr);
    // A timer keeps no path, so it is not refused. 1e9 s is 1e12 ms, which is past the uint32_t
    // range, so the interval is held at the largest value.
    EXPECT_EQ(wait->StepInterval(), std::numeric_limits<uint32_t>::max());
}

TEST_F(AnimationStepTest, WithoutAFrameRatePathsHoldTheirEnd) {
    // With a rate of 0 the path keeps only its end value.
    const auto move = Make(AnimationKind::Move, {0, 0, 0}, {10, 0, 0}, 1, false, false, 0);
    EXPECT_EQ(move->Values(), AnimationValues{vector3df(10, 0, 0)});
}

}  // namespace
}  // namespace tavn
