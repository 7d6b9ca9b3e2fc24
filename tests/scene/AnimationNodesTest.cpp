// The node animation step: values handed to the node, one animation by index, the update
// callback's end, clearing, and Delete when done inside the frame's walk of the node table, for
// nodes of the animated-nodes list and nodes owned elsewhere. Nodes without a 3D device keep the
// scale and alpha they are given; a windowed case checks position, turn, visibility and colour
// on a rectangle.
#include "render/CImageLoader.h"
#include "render/RigImages.h"
#include "scene/AnimationNodes.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavn {
namespace {

using irr::core::vector3df;

// One-second animations therefore have 20 frames, so the windowed case's Move from x 0 to 20 steps
// by 1 and its turn to 40 steps by 2.
constexpr int32_t kGameRate = 20;

// Nodes from NewNode are test locals, destroyed before the fixture's tables. Nodes passed to
// nodes.Add belong to the animated-nodes list instead.
class AnimationNodesTest : public ::testing::Test {
protected:
    // A node without a 3D device, named so that it sits in the node table.
    std::unique_ptr<CNode3D> NewNode(const char* name) {
        auto node = std::make_unique<CNode3D>(ImageContext{nullptr, nullptr, &tables});
        node->LoadModel(name);
        return node;
    }

    CAnimation* Append(CNode3D& node, AnimationKind kind, vector3df from, vector3df to, float duration, bool blocking = false) {
        // Appends straight to the node's own queue, never backing or looping, and blocking only
        // when asked.
        return node.animations.Append(CAnimation::Create(timing, kind, from, to, duration, blocking, false, false));
    }

    test::FakeClock clock;
    AnimationTiming timing{kGameRate, &clock};
    FrameTables tables;
    AnimationNodes nodes;
};

TEST_F(AnimationNodesTest, ScaleAndAlphaReachTheNodeEachFrame) {
    const auto node = NewNode("a.obj");
    CAnimation* scale = Append(*node, AnimationKind::Scale, {1, 1, 1}, {2, 3, 4}, 1);
    CAnimation* alpha = Append(*node, AnimationKind::Alpha, {0, 0, 0}, {1, 0, 0}, 1);
    // Animate installs the callback that each UpdateNodes call runs, one value per call.
    AnimationNodes::Animate(*node);
    for (int frame = 0; frame < 5; ++frame) {
        tables.UpdateNodes();
        EXPECT_EQ(node->Scale(), scale->Current());
        EXPECT_EQ(node->Alpha(), alpha->Current().X);
    }
    // After five walks the scale holds its fifth value, so each walk stepped it exactly once.
    EXPECT_EQ(node->Scale(), scale->Values()[4]);
}

TEST_F(AnimationNodesTest, IndexZeroStepsOnlyTheFirstAnimation) {
    const auto node = NewNode("a.obj");
    Append(*node, AnimationKind::Alpha, {0.5f, 0, 0}, {1, 0, 0}, 1);
    CAnimation* scale = Append(*node, AnimationKind::Scale, {3, 3, 3}, {4, 4, 4}, 1);
    // Index 0 steps only the alpha, to its first value 0.5, and the scale stays at its default.
    AnimationNodes::NodeAnimationStep(node.get(), 0);
    EXPECT_EQ(node->Alpha(), 0.5f);
    EXPECT_EQ(node->Scale(), vector3df(1, 1, 1));
    // Stepping the scale by hand now yields its first value, which shows the indexed step left it
    // alone.
    scale->Step();
    EXPECT_EQ(scale->Current(), vector3df(3, 3, 3)) << "the second animation has not been stepped";
}

TEST_F(AnimationNodesTest, TheCallbackEndsWithTheAnimationsAndWithClearing) {
    const auto node = NewNode("a.obj");
    // Equal ends: the first walk applies the value, and the second drops the animation and the
    // callback.
    Append(*node, AnimationKind::Alpha, {0.5f, 0, 0}, {0.5f, 0, 0}, 1);
    AnimationNodes::Animate(*node);
    tables.UpdateNodes();
    EXPECT_NE(node->update, nullptr);
    tables.UpdateNodes();
    EXPECT_EQ(node->update, nullptr);
    EXPECT_TRUE(node->animations.Empty());

    CAnimation* first = Append(*node, AnimationKind::Alpha, {0, 0, 0}, {1, 0, 0}, 1);
    Append(*node, AnimationKind::Scale, {1, 1, 1}, {2, 2, 2}, 1);
    AnimationNodes::Animate(*node);
    // Unlike the image list, clearing a single animation here removes the node's callback at once,
    // even with one animation still queued.
    node->ClearAnimations(first);
    EXPECT_EQ(node->animations.Count(), 1u);
    EXPECT_EQ(node->update, nullptr);
    node->ClearAnimations();
    EXPECT_TRUE(node->animations.Empty());
}

TEST_F(AnimationNodesTest, AListedNodeGoingDuringTheTableWalkLetsTheNextOneRunOnce) {
    // leaving belongs to the list and staying to the test; both sit in the node table.
    CNode3D* leaving = nodes.Add(NewNode("leaving.obj"));
    const auto staying = NewNode("staying.obj");
    leaving->animations.Append(CAnimation::CreateTimer(timing, AnimationKind::DeleteWhenDone));
    AnimationNodes::Animate(*leaving);
    CAnimation* scale = Append(*staying, AnimationKind::Scale, {1, 1, 1}, {3, 3, 3}, 1);
    AnimationNodes::Animate(*staying);
    ASSERT_EQ(tables.Nodes().Count(), 2);
    tables.UpdateNodes();
    EXPECT_TRUE(nodes.Contains(leaving));
    // The second walk removes leaving from the list and the table, yet staying is stepped exactly
    // once per walk, ending on its second value.
    tables.UpdateNodes();
    EXPECT_EQ(nodes.Count(), 0u);
    EXPECT_EQ(tables.Nodes().Count(), 1);
    EXPECT_EQ(staying->Scale(), scale->Values()[1]);
}

TEST_F(AnimationNodesTest, DeleteWhenDoneReleasesANodeOwnedElsewhere) {
    const auto node = NewNode("owned.obj");
    node->animations.Append(CAnimation::CreateTimer(timing, AnimationKind::DeleteWhenDone));
    Append(*node, AnimationKind::Alpha, {0, 0, 0}, {1, 0, 0}, 1);
    AnimationNodes::Animate(*node);
    // The first walk starts the timer; the second acts, taking the node out of the table and
    // emptying its callback and queue, though the list never held it.
    tables.UpdateNodes();
    tables.UpdateNodes();
    EXPECT_EQ(tables.Nodes().Count(), 0);
    EXPECT_EQ(node->update, nullptr);
    EXPECT_TRUE(node->animations.Empty());
    EXPECT_EQ(node->Alpha(), 0) << "the animations after the blocking timer never ran";
}

TEST_F(AnimationNodesTest, ReleasingTheListDestroysItsNodes) {
    for (const char* name : {"a.obj", "b.obj"}) nodes.Add(NewNode(name));
    EXPECT_EQ(tables.Nodes().Count(), 2);
    // ReleaseAll destroys both listed nodes, which also takes them out of the node table.
    nodes.ReleaseAll();
    EXPECT_EQ(nodes.Count(), 0u);
    EXPECT_EQ(tables.Nodes().Count(), 0);
    // With nothing listed, a null node step returns true and adding null returns null.
    EXPECT_TRUE(AnimationNodes::NodeAnimationStep(nullptr, -1));
    EXPECT_EQ(nodes.Add(nullptr), nullptr);
}

TEST(AnimationNodesWindowedTest, MoveTurnVisibilityAndColourReachTheSceneNode) {
    // Skipped rather than failed where no display can be opened.
    if (!test::DisplayGuard::Available()) GTEST_SKIP() << "no display";
    test::DisplayGuard guard;
    test::EnvironmentRig rig;
    // An 8 by 8 plain texture in the rig folder for the rectangle to load.
    test::WriteBytes(rig.folder.File("plain.tga"), test::PlainTarga(8, 8, 0xFF808080));
    ASSERT_TRUE(rig.OpenDevice(9));
    {
        CImageLoader loader;
        CNode3D node(RigImages(rig, &loader, nullptr));
        RectangleRecord rectangle;
        rectangle.textureName = "plain.tga";
        ASSERT_TRUE(node.CreateRectangle(rectangle));
        const AnimationTiming timing{kGameRate, &rig.clock};
        auto add = [&](AnimationKind kind, vector3df from, vector3df to) {
            node.animations.Append(CAnimation::Create(timing, kind, from, to, 1, false, false, false));
        };
        add(AnimationKind::Move, {0, 0, 100}, {20, 0, 100});
        add(AnimationKind::Rotation, {0, 0, 0}, {0, 0, 40});
        add(AnimationKind::Colour, {10, 20, 30}, {10, 20, 30});
        node.animations.Append(CAnimation::CreateTimer(timing, AnimationKind::Hide));
        node.blinkInterval = 0.5f;
        // No animation here blocks: the first step gives Move and turn their first values and only
        // starts Hide.
        AnimationNodes::Animate(node);
        AnimationNodes::NodeAnimationStep(&node, -1);
        EXPECT_EQ(node.GetPosition(), vector3df(0, 0, 100));
        EXPECT_TRUE(node.IsVisible());
        // The second step moves x to 1 and the turn to 2, hides the node and drops its blink
        // interval.
        AnimationNodes::NodeAnimationStep(&node, -1);
        EXPECT_EQ(node.GetPosition(), vector3df(1, 0, 100));
        EXPECT_EQ(node.GetRotation(), vector3df(0, 0, 2));
        EXPECT_FALSE(node.IsVisible());
        EXPECT_EQ(node.blinkInterval, 0);
        // Colour lands on the material's specular colour, opaque, with lighting on.
        const irr::video::SMaterial& material = node.SceneNode()->getMaterial(0);
        EXPECT_TRUE(material.Lighting);
        EXPECT_EQ(material.SpecularColor, irr::video::SColor(255, 10, 20, 30));
    }
    rig.environment.TeardownEnvironment();
}

}  // namespace
}  // namespace tavn
