// The per-frame tables of the environment and the walks that end frame makes over them: the
// before-frame and after-frame callbacks, the node table of 3D items and the 32 display layers of
// 2D items. Layers 30 and 31 are drawn on every screen; of the layers 0 to 29 only the current one.
// Main thread only.
#pragma once

#include "core/FixedTable.h"
#include "core/LayerItem.h"
#include "core/SceneItem.h"

#include <array>
#include <cstdint>

namespace tavn {

class PhysicsWorld;

// A function the frame calls with its context; the after-frame table drops it when it returns false.
struct FrameCallback {
    bool (*function)(void* context) = nullptr;  // the function
    void* context = nullptr;                    // its argument

    bool operator==(const FrameCallback&) const = default;
};

class FrameTables {
public:
    static constexpr int kLayers = 32;             // display layers 0 to 31
    static constexpr int kFirstOverlayLayer = 30;  // layers 30 and 31 show on every screen
    static constexpr int kSecondOverlayLayer = 31;

    FixedTable<FrameCallback>& BeforeFrame() { return beforeFrame_; }
    FixedTable<FrameCallback>& AfterFrame() { return afterFrame_; }
    FixedTable<SceneItem*>& Nodes() { return nodes_; }
    FixedTable<LayerItem*>& Layer(int layer);  // layer 0 to 31; others mean layer 0

    // Adds the callback when absent (true) or removes it when present (false).
    bool ToggleAfterFrameCallback(const FrameCallback& callback);
    void RemoveFromAllLayers(LayerItem* item);
    int CurrentLayer() const { return currentLayer_; }
    void SetCurrentLayer(int layer) { currentLayer_ = layer; }
    void Clear();  // empties every table

    // The walks of end frame, in the order it makes them. `now` is the counter value of this
    // frame, `frequency` its counts per second.
    void RunBeforeFrameCallbacks();
    void BlinkNodesAndFollowBodies(uint64_t now, uint64_t frequency, const PhysicsWorld* physics);
    void UpdateNodes();
    void DrawCurrentLayerUnderScene(uint64_t now, uint64_t frequency);
    void DrawCurrentLayerOverScene();
    void DrawOverlayLayers(uint64_t now, uint64_t frequency);
    void RunAfterFrameCallbacks();

private:
    FixedTable<LayerItem*>* CurrentLayerTable();  // none while no layer of its own is current
    template <typename Item>
    static void RunUpdateCallbacks(FixedTable<Item*>& table);
    static void Blink(FixedTable<LayerItem*>& table, uint64_t now, uint64_t frequency);
    static void DrawShown(FixedTable<LayerItem*>& table, bool overScene);

    FixedTable<FrameCallback> beforeFrame_;          // run at the start of end frame
    FixedTable<FrameCallback> afterFrame_;           // run after drawing
    FixedTable<SceneItem*> nodes_;                   // 3D items
    std::array<FixedTable<LayerItem*>, kLayers> layers_;  // 2D items by display layer
    int currentLayer_ = 0;                           // the screen's own layer; none from 30 up
};

}  // namespace tavn
