/*
 * Tests FrameTables, the tables an end frame walks: numbered sprite layers, scene nodes, and
 * before and after frame callback lists. The fixture fills them with fake items that write to one
 * shared log. Frame runs the walks in end frame's order, with "scene" and "gui" markers between
 * them, so each test compares the log with an expected order. The test allocates the items on the
 * heap. Those not destroyed during a walk are deleted by the fixture's destructor.
 */
#include "core/FrameTables.h"
#include "FakeFrameItems.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavn {
namespace {

using test::FakeLayerItem;
using test::FakeSceneItem;
using test::UpdateResult;
using Log = std::vector<std::string>;

// Counter ticks per second: a blink interval of 0.5 seconds is 500 counts at this frequency.
constexpr uint64_t kFrequency = 1000;

class FrameTablesTest : public ::testing::Test {
protected:
    // Deletes every item still in a layer or the node table when the test ends.
    ~FrameTablesTest() override {
        for (int layer = 0; layer < FrameTables::kLayers; ++layer) {
            tables.Layer(layer).ForEach([](LayerItem* item, const auto&) { delete item; });
        }
        tables.Nodes().ForEach([](SceneItem* item, const auto&) { delete item; });
    }

    // Allocates a logging sprite and adds it to one layer. Deletion is left to the destructor or
    // to the item's own Destroy.
    FakeLayerItem* Sprite(const std::string& name, int layer) {
        auto* item = new FakeLayerItem(name, log, tables);
        tables.Layer(layer).Add(item);
        return item;
    }

    // Allocates a logging scene node and adds it to the node table.
    FakeSceneItem* Node(const std::string& name) {
        auto* item = new FakeSceneItem(name, log, tables);
        tables.Nodes().Add(item);
        return item;
    }

    // The walks of end frame around a scene draw, at the counter value now.
    void Frame(uint64_t now) {
        tables.RunBeforeFrameCallbacks();
        tables.BlinkNodesAndFollowBodies(now, kFrequency, nullptr);
        tables.UpdateNodes();
        tables.DrawCurrentLayerUnderScene(now, kFrequency);
        log.push_back("scene");
        tables.DrawCurrentLayerOverScene();
        tables.DrawOverlayLayers(now, kFrequency);
        log.push_back("gui");
        tables.RunAfterFrameCallbacks();
    }

    Log log;
    FrameTables tables;
};

// Of the numbered layers only layer 0 draws, since it is current by default. Items not marked over
// scene draw before the scene marker, marked ones draw after it, and hidden ones not at all. Layer
// 1 is skipped. Layers 30 and 31 follow in turn, each drawing all its items and then running their
// updates.
TEST_F(FrameTablesTest, DrawsTheCurrentLayerAroundTheSceneThenTheOverlayLayers) {
    Sprite("under", 0);
    Sprite("over", 0)->overScene = true;
    Sprite("hidden", 0)->shown = false;
    Sprite("other screen", 1);
    Sprite("always", 30)->update = UpdateResult::Keep;
    Sprite("top", 31)->update = UpdateResult::Keep;
    Frame(0);
    EXPECT_EQ(log, (Log{"under draw", "scene", "over draw", "always draw", "always update", "top draw", "top update",
                        "gui"}));
}

// With the current layer set to 30, 31, 512 or -1, layer 0 is not drawn. Layer 30 still draws
// exactly once, as an overlay rather than a second time as the current layer.
TEST_F(FrameTablesTest, NoLayerOfItsOwnFromLayerThirtyUp) {
    Sprite("own", 0);
    Sprite("always", 30);
    for (int current : {30, 31, 512, -1}) {
        log.clear();
        tables.SetCurrentLayer(current);
        Frame(0);
        EXPECT_EQ(log, (Log{"scene", "always draw", "gui"})) << current;
    }
}

// At counter 100 both items are due, since nextBlink starts at 0. Both flip hidden, and their next
// due counts are 100 + 500 = 600 and 100 + 2000 = 2100. At 599 the sprite is not yet due. At 600
// it flips back while the node still waits for 2100.
TEST_F(FrameTablesTest, BlinkFlipsOncePerIntervalOnNodesAndSprites) {
    FakeLayerItem* sprite = Sprite("sprite", 0);
    sprite->blinkInterval = 0.5f;
    FakeSceneItem* node = Node("node");
    node->blinkInterval = 2.0f;
    Frame(100);  // both due at once
    EXPECT_FALSE(sprite->shown);
    EXPECT_FALSE(node->shown);
    EXPECT_EQ(sprite->nextBlink, 600u);
    EXPECT_EQ(node->nextBlink, 2100u);
    Frame(599);
    EXPECT_FALSE(sprite->shown);
    Frame(600);
    EXPECT_TRUE(sprite->shown);
    EXPECT_FALSE(node->shown);
}

// An update callback that answers false without destroying its item is cleared. The second frame
// therefore logs only the overlay sprite's draw and no updates.
TEST_F(FrameTablesTest, UpdateCallbackReturningFalseIsCleared) {
    FakeSceneItem* node = Node("node");
    node->update = UpdateResult::Clear;
    FakeLayerItem* sprite = Sprite("sprite", 30);
    sprite->update = UpdateResult::Clear;
    Frame(0);
    EXPECT_EQ(node->update, UpdateResult::None);
    EXPECT_EQ(sprite->update, UpdateResult::None);
    log.clear();
    Frame(0);
    EXPECT_EQ(log, (Log{"scene", "sprite draw", "gui"}));
}

// Delete when done: an item destroys itself from its update callback; the walk goes on with the
// next item, calls nobody twice, and the frame touches the destroyed item no more.
TEST_F(FrameTablesTest, ItemsDestroyedInTheirUpdateCallbackLeaveTheWalk) {
    // n1 destroys itself during the node walk, and n2 still runs next. s2 is in layers 0 and 30
    // and destroys itself during layer 0's update pass. Its Destroy removes it from every layer,
    // so the overlay walk never draws it. Afterwards one node is left, s1 and s3 remain in layer
    // 0, and o2 remains in layer 30.
    Node("n1")->update = UpdateResult::Destroy;
    Node("n2")->update = UpdateResult::Keep;
    Sprite("s1", 0)->update = UpdateResult::Keep;
    FakeLayerItem* both = Sprite("s2", 0);
    tables.Layer(30).Add(both);
    both->update = UpdateResult::Destroy;
    Sprite("s3", 0)->update = UpdateResult::Keep;
    Sprite("o1", 30)->update = UpdateResult::Destroy;
    Sprite("o2", 30)->update = UpdateResult::Keep;
    Frame(0);
    EXPECT_EQ(log, (Log{"n1 update", "n1 destroyed", "n2 update", "s1 draw", "s2 draw", "s3 draw", "scene",
                        "s1 update", "s2 update", "s2 destroyed", "s3 update", "o1 draw", "o2 draw", "o1 update",
                        "o1 destroyed", "o2 update", "gui"}));
    EXPECT_EQ(tables.Nodes().Count(), 1);
    EXPECT_EQ(tables.Layer(0).Count(), 2);
    EXPECT_EQ(tables.Layer(30).Count(), 1);
}

struct Counter {
    int calls = 0;  // times called
    bool keep = true;  // what the callback answers
};

// Serves both callback lists: the context must be a Counter, and the answer is its keep field.
bool CountCall(void* context) {
    auto* counter = static_cast<Counter*>(context);
    ++counter->calls;
    return counter->keep;
}

// The before-frame callback answers false yet runs in both frames, so that list keeps its
// callbacks. An after-frame callback answering false is removed after its first call.
// ToggleAfterFrameCallback answers true when it adds an absent callback and false when it removes
// a present one.
TEST_F(FrameTablesTest, AfterFrameCallbacksReturningFalseAreRemovedBeforeFrameOnesStay) {
    Counter before{0, false};
    Counter stays;
    Counter leaves{0, false};
    EXPECT_TRUE(tables.BeforeFrame().Add({CountCall, &before}));
    EXPECT_TRUE(tables.ToggleAfterFrameCallback({CountCall, &stays}));
    EXPECT_TRUE(tables.ToggleAfterFrameCallback({CountCall, &leaves}));
    Frame(0);
    Frame(0);
    EXPECT_EQ(before.calls, 2);
    EXPECT_EQ(stays.calls, 2);
    EXPECT_EQ(leaves.calls, 1);
    EXPECT_FALSE(tables.ToggleAfterFrameCallback({CountCall, &stays}));  // present: now removed
    Frame(0);
    EXPECT_EQ(stays.calls, 2);
    EXPECT_TRUE(tables.AfterFrame().Empty());
}

// One call takes the item out of layers 3, 30 and 31. The test deletes it itself afterwards. Nodes
// are deleted through a walk before Clear, which leaves the node table empty.
TEST_F(FrameTablesTest, RemoveFromAllLayersAndClear) {
    FakeLayerItem* item = Sprite("item", 3);
    tables.Layer(30).Add(item);
    tables.Layer(31).Add(item);
    tables.RemoveFromAllLayers(item);
    for (int layer : {3, 30, 31}) EXPECT_FALSE(tables.Layer(layer).Contains(item));
    delete item;
    Node("node");
    tables.Nodes().ForEach([](SceneItem* node, const auto&) { delete node; });
    tables.Clear();
    EXPECT_TRUE(tables.Nodes().Empty());
}

}  // namespace
}  // namespace tavn
