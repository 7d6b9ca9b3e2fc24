/*
 * Holds the frame's callback, node and layer tables and makes end frame's walks over them. Every
 * walk goes through FixedTable::ForEach, so a callback or update callback may add or remove
 * entries, including the one being visited. The current layer is drawn in two passes, one under
 * the 3D scene and one over it, split by each item's DrawsOverScene. The two overlay layers are
 * drawn whatever the current layer is.
 */
#include "core/FrameTables.h"

#include "core/PhysicsWorld.h"

namespace tavn {

FixedTable<LayerItem*>& FrameTables::Layer(int layer) {
    // An index outside 0 to 31 falls back to layer 0 instead of failing.
    return layers_[static_cast<size_t>(layer >= 0 && layer < kLayers ? layer : 0)];
}

bool FrameTables::ToggleAfterFrameCallback(const FrameCallback& callback) {
    // Two calls with the same callback undo each other: the first adds it and returns true, the
    // second removes it and returns false.
    if (afterFrame_.Remove(callback)) return false;
    return afterFrame_.Add(callback);
}

void FrameTables::RemoveFromAllLayers(LayerItem* item) {
    for (auto& layer : layers_) layer.Remove(item);
}

void FrameTables::Clear() {
    beforeFrame_.Clear();
    afterFrame_.Clear();
    nodes_.Clear();
    for (auto& layer : layers_) layer.Clear();
}

FixedTable<LayerItem*>* FrameTables::CurrentLayerTable() {
    // A negative current layer, or one of 30 or more, has no table of its own, so such a screen
    // shows only the overlays.
    if (currentLayer_ < 0 || currentLayer_ >= kFirstOverlayLayer) return nullptr;
    return &layers_[static_cast<size_t>(currentLayer_)];
}

template <typename Item>
void FrameTables::RunUpdateCallbacks(FixedTable<Item*>& table) {
    table.ForEach([](Item* item, const auto& walk) {
        if (!item->HasUpdateCallback()) return;
        const bool keep = item->CallUpdateCallback();
        // When the callback destroyed its item, the item has left the table and the walk reports
        // the entry removed, so the item is not touched again.
        if (!keep && !walk.EntryRemoved()) item->ClearUpdateCallback();
    });
}

void FrameTables::Blink(FixedTable<LayerItem*>& table, uint64_t now, uint64_t frequency) {
    table.ForEach([&](LayerItem* item, const auto&) { ApplyBlinkRule(*item, now, frequency); });
}

void FrameTables::DrawShown(FixedTable<LayerItem*>& table, bool overScene) {
    table.ForEach([&](LayerItem* item, const auto&) {
        if (item->IsShown() && item->DrawsOverScene() == overScene) item->Draw();
    });
}

void FrameTables::RunBeforeFrameCallbacks() {
    beforeFrame_.ForEach([](const FrameCallback& callback, const auto&) { callback.function(callback.context); });
}

void FrameTables::BlinkNodesAndFollowBodies(uint64_t now, uint64_t frequency, const PhysicsWorld* physics) {
    nodes_.ForEach([&](SceneItem* item, const auto&) {
        ApplyBlinkRule(*item, now, frequency);
        // When a world is given, each node is moved to its physics body after its blink.
        if (physics != nullptr) physics->MoveItemToBody(*item);
    });
}

void FrameTables::UpdateNodes() { RunUpdateCallbacks(nodes_); }

void FrameTables::DrawCurrentLayerUnderScene(uint64_t now, uint64_t frequency) {
    FixedTable<LayerItem*>* layer = CurrentLayerTable();
    if (layer == nullptr) return;
    Blink(*layer, now, frequency);
    // Under the scene, blinking comes before drawing, so a flip shows in this frame.
    DrawShown(*layer, false);
}

void FrameTables::DrawCurrentLayerOverScene() {
    FixedTable<LayerItem*>* layer = CurrentLayerTable();
    if (layer == nullptr) return;
    DrawShown(*layer, true);
    RunUpdateCallbacks(*layer);
}

void FrameTables::DrawOverlayLayers(uint64_t now, uint64_t frequency) {
    FixedTable<LayerItem*>& first = layers_[kFirstOverlayLayer];
    // The first overlay draws before it blinks, so a flip there shows one frame later. The second
    // overlay has no blink step at all.
    first.ForEach([](LayerItem* item, const auto&) {
        if (item->IsShown()) item->Draw();
    });
    Blink(first, now, frequency);
    RunUpdateCallbacks(first);
    FixedTable<LayerItem*>& second = layers_[kSecondOverlayLayer];
    second.ForEach([](LayerItem* item, const auto&) {
        if (item->IsShown()) item->Draw();
    });
    RunUpdateCallbacks(second);
}

void FrameTables::RunAfterFrameCallbacks() {
    afterFrame_.ForEach([this](const FrameCallback& callback, const auto& walk) {
        // A false result drops the callback, unless the callback already removed itself during the
        // call.
        if (!callback.function(callback.context) && !walk.EntryRemoved()) afterFrame_.Remove(callback);
    });
}

}  // namespace tavn
