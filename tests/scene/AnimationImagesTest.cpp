// The image animation step: what each kind does to an image, hidden images, blocking waits,
// the update callback's end, one animation by index, clearing, and Delete when done inside the
// frame's walk of a display layer, for images of the animated-items list and images owned
// elsewhere.
#include "scene/AnimationColour.h"
#include "scene/AnimationImages.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tavn {
namespace {

using irr::core::vector3df;

// A one-second duration at this rate gives a 20-frame path, so the Move from 0 to 100 below steps
// by 5 and the full turn steps by 18 degrees.
constexpr int32_t kGameRate = 20;   // frames per second
constexpr uint32_t kFrameMs = 50;   // one frame at that rate

// Members are built in declaration order. So timing reads a clock that already exists, and images
// and every NewImage call get tables that already exist. The image member is declared last, so it
// is made after all of them. The fixture image is never passed to images.Add, so it stands for an
// image owned elsewhere.
class AnimationImagesTest : public ::testing::Test {
protected:
    // Only the third context entry, the frame tables, is set; the other two are null.
    std::unique_ptr<CImage2D> NewImage() { return std::make_unique<CImage2D>(ImageContext{nullptr, nullptr, &tables}); }

    // Builds the animation with the fixture's 20-per-second timing and hands it to images.Append,
    // returning what that call returns (null for a null animation, as
    // NoImageAndNoAnimationsAreHarmless checks). By default the animation neither blocks, comes
    // back nor loops.
    CAnimation* Append(CImage2D& target, AnimationKind kind, vector3df from, vector3df to, float duration, bool blocking = false,
                       bool back = false, bool loop = false) {
        return images.Append(target, CAnimation::Create(timing, kind, from, to, duration, blocking, back, loop));
    }

    // Timers carry no from or to values, only a kind and a duration in seconds, which is zero
    // unless given; the Wait below passes one second.
    CAnimation* AppendTimer(CImage2D& target, AnimationKind kind, float duration = 0) {
        return images.Append(target, CAnimation::CreateTimer(timing, kind, duration));
    }

    // One frame: the current layer's walk of end frame, then the clock moves on by a frame.
    void Frame() {
        tables.DrawCurrentLayerOverScene();
        // The clock moves after the walk, so a test's first Frame runs at the starting tick and
        // the nth runs (n - 1) * 50 ms later, which the blocking-wait test counts on.
        clock.tick += kFrameMs;
    }

    test::FakeClock clock;
    AnimationTiming timing{kGameRate, &clock};
    FrameTables tables;
    // Bound to the same tables the images are drawn from, which is how Delete when done can take
    // an image out of the layers.
    AnimationImages images{&tables};
    std::unique_ptr<CImage2D> image = NewImage();
};

TEST_F(AnimationImagesTest, EachKindSetsItsAttributes) {
    struct KindCase {
        std::string name;
        AnimationKind kind;
        vector3df value;
        bool visible;  // the image's visibility before the step
        std::function<void(const CImage2D&)> check;
    };
    // Scale uses only the first component, for both scaleX and scaleY, and Rotation and Alpha also
    // use only the first. Colour keeps each channel's low eight bits behind an opaque 0xFF, so
    // 300.7, -1.2 and 65.9 become 0x2C, 0xFF and 0x41. Of the hidden cases only Colour still
    // lands; the other kinds leave their fields at the defaults.
    const std::vector<KindCase> cases = {
        {"move", AnimationKind::Move, {120, 80, 5}, true, [](const CImage2D& i) { EXPECT_EQ(i.x, 120); EXPECT_EQ(i.y, 80); }},
        {"scale", AnimationKind::Scale, {1.5f, 3, 4}, true, [](const CImage2D& i) { EXPECT_EQ(i.scaleX, 1.5f); EXPECT_EQ(i.scaleY, 1.5f); }},
        {"alpha", AnimationKind::Alpha, {0.25f, 0, 0}, true, [](const CImage2D& i) { EXPECT_EQ(i.alpha, 0.25f); }},
        {"rotation", AnimationKind::Rotation, {45, 90, 0}, true, [](const CImage2D& i) { EXPECT_EQ(i.angle, 45); }},
        {"colour", AnimationKind::Colour, {300.7f, -1.2f, 65.9f}, true, [](const CImage2D& i) { EXPECT_EQ(i.colour, 0xFF2CFF41u); }},
        {"colour while hidden", AnimationKind::Colour, {1, 2, 3}, false, [](const CImage2D& i) { EXPECT_EQ(i.colour, 0xFF010203u); }},
        {"move while hidden", AnimationKind::Move, {120, 80, 5}, false, [](const CImage2D& i) { EXPECT_EQ(i.x, 0); EXPECT_EQ(i.y, 0); }},
        {"scale while hidden", AnimationKind::Scale, {1.5f, 1.5f, 1.5f}, false, [](const CImage2D& i) { EXPECT_EQ(i.scaleX, 1); }},
        {"alpha while hidden", AnimationKind::Alpha, {0.25f, 0, 0}, false, [](const CImage2D& i) { EXPECT_EQ(i.alpha, 0); }},
        {"rotation while hidden", AnimationKind::Rotation, {45, 0, 0}, false, [](const CImage2D& i) { EXPECT_EQ(i.angle, 0); }},
    };
    for (const KindCase& kind : cases) {
        SCOPED_TRACE(kind.name);
        // A fresh local image with an empty context for each case, so no field carries over; it is
        // never put in the list.
        CImage2D target(ImageContext{});
        target.visible = kind.visible;
        // A move from the value to itself would be empty: one frame from a neighbour instead.
        const vector3df from = kind.kind == AnimationKind::Move || kind.kind == AnimationKind::Scale ? kind.value - vector3df(1, 1, 1) : kind.value;
        // One frame per second with a one-second duration makes a one-frame animation, so a single
        // step is expected both to apply the value and to finish it.
        CAnimation* animation = images.Append(target, CAnimation::Create({1, &clock}, kind.kind, from, kind.value, 1, false, false, false));
        ASSERT_NE(animation, nullptr);
        images.ImageAnimationStep(&target, -1);
        EXPECT_TRUE(animation->IsFinished());
        kind.check(target);
        // Drops what images holds for this local image before it is destroyed at the end of the
        // iteration.
        images.Forget(target);
    }
}

TEST_F(AnimationImagesTest, ShowAndHideActWhetherOrNotTheImageIsVisible) {
    // All four pairs of starting visibility and kind reuse the fixture image; ClearAnimations at
    // the end empties its queue so each pair starts alone.
    for (bool visible : {false, true}) {
        for (AnimationKind kind : {AnimationKind::Show, AnimationKind::Hide}) {
            SCOPED_TRACE(std::to_string(visible) + " " + std::to_string(static_cast<int>(kind)));
            image->visible = visible;
            image->blinkInterval = 0.5f;
            AppendTimer(*image, kind);
            // The first step only starts the timer, leaving visibility and the blink interval as
            // they were.
            images.ImageAnimationStep(image.get(), -1);
            EXPECT_EQ(image->visible, visible);
            EXPECT_EQ(image->blinkInterval, 0.5f);
            // The second step acts: visibility follows the kind rather than the starting state,
            // and the blink interval is dropped.
            images.ImageAnimationStep(image.get(), -1);
            EXPECT_EQ(image->visible, kind == AnimationKind::Show);
            EXPECT_EQ(image->blinkInterval, 0);
            images.ClearAnimations(*image);
        }
    }
}

TEST_F(AnimationImagesTest, AnAlphaAfterABlockingWaitStartsOnTheFrameTheWaitIsDropped) {
    // The layer walk in Frame only reaches images placed in a layer, and Animate installs the
    // callback that walk runs.
    tables.Layer(0).Add(image.get());
    // -1 is outside this alpha path, so any write before the wait ends would show.
    image->alpha = -1;
    AppendTimer(*image, AnimationKind::Wait, 1);
    Append(*image, AnimationKind::Alpha, {0.2f, 0, 0}, {1, 0, 0}, 1);
    images.Animate(*image);
    // Frame 1 starts the wait, frame 21 (1000 ms on) ends it, frame 22 drops it.
    for (int frame = 1; frame <= 21; ++frame) {
        Frame();
        ASSERT_EQ(image->alpha, -1) << frame;
    }
    // Frame 22 both drops the wait and steps the alpha to its first value, 0.2, with no idle frame
    // between.
    Frame();
    EXPECT_EQ(image->alpha, 0.2f);
    EXPECT_EQ(images.AnimationCount(*image), 1u);
}

TEST_F(AnimationImagesTest, TheUpdateCallbackIsClearedOnTheFrameTheLastAnimationIsDropped) {
    tables.Layer(0).Add(image.get());
    // 0.15 s at 20 frames per second is three frames, and with back set the loop below expects
    // 1.0, 1.15, 1.0.
    images.Append(*image, CAnimation::CreateScalar(timing, AnimationKind::Scale, 1.0f, 1.15f, 0.15f, false, true, false));
    images.Animate(*image);
    std::vector<float> scales;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        scales.push_back(image->scaleX);
        EXPECT_TRUE(image->HasUpdateCallback());
    }
    EXPECT_EQ(scales, (std::vector<float>{1.0f, 1.15f, 1.0f}));
    // The fourth frame finds the animation finished, drops it and clears the callback in that same
    // frame.
    Frame();
    EXPECT_FALSE(image->HasUpdateCallback());
    EXPECT_EQ(images.AnimationCount(*image), 0u);
}

TEST_F(AnimationImagesTest, ALoopingTurnKeepsItsCallbackUntilItsAnimationsAreCleared) {
    tables.Layer(0).Add(image.get());
    Append(*image, AnimationKind::Rotation, {0, 0, 0}, {360, 0, 0}, 1, false, false, true);
    images.Animate(*image);
    std::vector<float> angles;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        angles.push_back(image->angle);
    }
    // The expected angle climbs 18 degrees a frame and starts over every 19 frames, so 360 itself
    // is never seen.
    for (size_t frame = 0; frame < angles.size(); ++frame) EXPECT_EQ(angles[frame], static_cast<float>(18 * (frame % 19))) << frame;
    EXPECT_TRUE(image->HasUpdateCallback());
    // Clearing empties the queue but leaves the callback; the next walk finds nothing to run,
    // removes it and leaves the angle where the last step put it.
    images.ClearAnimations(*image);
    EXPECT_TRUE(image->HasUpdateCallback());
    Frame();
    EXPECT_FALSE(image->HasUpdateCallback());
    EXPECT_EQ(image->angle, angles.back());
}

TEST_F(AnimationImagesTest, AFlyingTextRunsThenHidesThenGoes) {
    // Add takes the image into the animated-items list and returns a raw pointer to it.
    CImage2D* text = images.Add(NewImage());
    tables.Layer(0).Add(text);
    Append(*text, AnimationKind::Scale, {1, 1, 1}, {2, 2, 2}, 1);
    Append(*text, AnimationKind::Alpha, {1, 0, 0}, {0, 0, 0}, 1);
    // The move blocks and lasts 10 frames. Scale and Alpha, queued before it, keep running, while
    // Hide and Delete when done, queued after it, wait until it is dropped.
    CAnimation* move = Append(*text, AnimationKind::Move, {100, 300, 0}, {100, 200, 0}, 0.5f, true);
    AppendTimer(*text, AnimationKind::Hide);
    AppendTimer(*text, AnimationKind::DeleteWhenDone);
    images.Animate(*text);
    ASSERT_NE(move, nullptr);
    const size_t moveValues = move->Values().size();
    for (size_t frame = 1; frame <= moveValues; ++frame) {
        Frame();
        EXPECT_EQ(text->y, move->Current().Y);
        // On the first frame the scale is at its first value, 1, so only later frames can show it
        // moving.
        if (frame > 1) {
            EXPECT_GT(text->scaleX, 1) << "the scale runs alongside";
        }
    }
    EXPECT_EQ(text->y, 200);
    Frame();  // the move is dropped; Hide starts
    EXPECT_TRUE(text->visible);
    Frame();  // Hide acts
    EXPECT_FALSE(text->visible);
    Frame();  // Hide is dropped; Delete when done starts
    // Until Delete when done acts, the image stays listed and stays in layer 0.
    EXPECT_TRUE(images.Contains(text));
    EXPECT_EQ(tables.Layer(0).Count(), 1);
    Frame();  // Delete when done acts
    EXPECT_FALSE(images.Contains(text));
    EXPECT_EQ(images.Count(), 0u);
    EXPECT_EQ(tables.Layer(0).Count(), 0);
}

TEST_F(AnimationImagesTest, AnImageGoingDuringTheLayerWalkLetsTheNextOneRunOnce) {
    CImage2D* leaving = images.Add(NewImage());
    // leaving is added first, so the walk reaches it first and it leaves while the walk is under
    // way.
    tables.Layer(0).Add(leaving);
    tables.Layer(0).Add(image.get());
    AppendTimer(*leaving, AnimationKind::DeleteWhenDone);
    images.Animate(*leaving);
    Append(*image, AnimationKind::Move, {0, 0, 0}, {100, 0, 0}, 1);
    images.Animate(*image);
    // Frame 1 starts the timer and gives the move its first value, 0. Frame 2 removes leaving and
    // must step image exactly once, to 5, neither skipping it nor stepping it twice.
    Frame();
    Frame();
    EXPECT_EQ(images.Count(), 0u);
    EXPECT_EQ(tables.Layer(0).Count(), 1);
    EXPECT_EQ(image->x, 5) << "the second value, once per frame";
}

TEST_F(AnimationImagesTest, DeleteWhenDoneTakesAnImageOwnedElsewhereOutOfEveryLayer) {
    // The fixture-owned image sits in two layers and is never put in the list.
    tables.Layer(0).Add(image.get());
    tables.Layer(30).Add(image.get());
    AppendTimer(*image, AnimationKind::DeleteWhenDone);
    images.Animate(*image);
    // Stepped directly rather than through a layer walk: the first step starts the timer and the
    // second acts.
    images.ImageAnimationStep(image.get(), -1);
    images.ImageAnimationStep(image.get(), -1);
    EXPECT_EQ(tables.Layer(0).Count(), 0);
    EXPECT_EQ(tables.Layer(30).Count(), 0);
    EXPECT_FALSE(image->HasUpdateCallback());
    EXPECT_EQ(images.AnimationCount(*image), 0u);
}

TEST_F(AnimationImagesTest, AnIndexStepsOnlyThatAnimation) {
    Append(*image, AnimationKind::Alpha, {0.5f, 0, 0}, {1, 0, 0}, 1);
    CAnimation* second = Append(*image, AnimationKind::Move, {10, 10, 0}, {50, 10, 0}, 1);
    // Index 1 picks the Move. Two steps take it to its second value, while the Alpha at index 0
    // stays unstepped and the image alpha keeps its default 0.
    images.ImageAnimationStep(image.get(), 1);
    images.ImageAnimationStep(image.get(), 1);
    EXPECT_EQ(image->alpha, 0);
    EXPECT_EQ(image->x, second->Values()[1].X);
}

TEST_F(AnimationImagesTest, ClearingOneAnimationLeavesTheOthers) {
    CAnimation* first = Append(*image, AnimationKind::Alpha, {0.5f, 0, 0}, {1, 0, 0}, 1);
    Append(*image, AnimationKind::Move, {10, 10, 0}, {50, 10, 0}, 1);
    // An animation that belongs to no image; clearing it here must leave both queued ones.
    const CAnimation stranger(clock);
    images.ClearAnimations(*image, &stranger);
    EXPECT_EQ(images.AnimationCount(*image), 2u);
    images.ClearAnimations(*image, first);
    EXPECT_EQ(images.AnimationCount(*image), 1u);
    // With the alpha gone, the step reaches the move and sets x to its first value, 10.
    images.ImageAnimationStep(image.get(), -1);
    EXPECT_EQ(image->alpha, 0);
    EXPECT_EQ(image->x, 10);
}

TEST_F(AnimationImagesTest, NoImageAndNoAnimationsAreHarmless) {
    // A null image is answered with true.
    EXPECT_TRUE(images.ImageAnimationStep(nullptr, -1));
    // Animate on an empty queue followed by one step leaves no callback behind.
    images.Animate(*image);
    EXPECT_TRUE(images.ImageAnimationStep(image.get(), -1));
    EXPECT_FALSE(image->HasUpdateCallback());
    // Null animations and null images are refused by returning null.
    EXPECT_EQ(images.Append(*image, nullptr), nullptr);
    EXPECT_EQ(images.Add(nullptr), nullptr);
}

TEST_F(AnimationImagesTest, ForgetDropsTheAnimationsAndTheCallback) {
    Append(*image, AnimationKind::Move, {10, 10, 0}, {50, 10, 0}, 1);
    images.Animate(*image);
    // Forget removes the queue and the callback at once, with no frame in between.
    images.Forget(*image);
    EXPECT_FALSE(image->HasUpdateCallback());
    EXPECT_EQ(images.AnimationCount(*image), 0u);
}

TEST_F(AnimationImagesTest, ReleasingTheListDestroysItsImages) {
    for (int count = 0; count < 3; ++count) {
        CImage2D* listed = images.Add(NewImage());
        tables.Layer(2).Add(listed);
        Append(*listed, AnimationKind::Move, {10, 10, 0}, {50, 10, 0}, 1);
        images.Animate(*listed);
    }
    // ReleaseAll empties the list and takes every listed image out of layer 2 as well.
    images.ReleaseAll();
    EXPECT_EQ(images.Count(), 0u);
    EXPECT_EQ(tables.Layer(2).Count(), 0);
}

TEST(AnimationColourTest, ChannelsAreTruncatedToTheirLowEightBits) {
    const float endless = std::numeric_limits<float>::infinity();
    // Each component is cut toward zero and then kept to its low eight bits: 300.7 gives 300,
    // which is 44 after 256 is taken off; -1.2 gives -1, whose low byte is 255; -0.7 gives 0.
    // Huge, infinite and NaN inputs give 0.
    const std::vector<std::pair<float, uint8_t>> cases = {
        {0, 0},     {65.9f, 65},  {255.99f, 255}, {256, 0}, {300.7f, 44}, {-1.2f, 255}, {-0.7f, 0},
        {1e30f, 0}, {endless, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [component, channel] : cases) EXPECT_EQ(AnimationColourChannel(component), channel) << component;
    // 44, 255 and 65 are 0x2C, 0xFF and 0x41, packed behind an opaque 0xFF.
    EXPECT_EQ(AnimationColour({300.7f, -1.2f, 65.9f}).color, 0xFF2CFF41u);
}

}  // namespace
}  // namespace tavn
