// Test doubles of the items the frame calls walk: each records what the frame did to it in a
// shared log, and its update callback keeps itself, asks to be cleared, or destroys the item.
#pragma once

#include "core/FrameTables.h"

#include <string>
#include <vector>

namespace tavn::test {

enum class UpdateResult { None, Keep, Clear, Destroy };

template <typename Base>
class FakeItem : public Base {
public:
    FakeItem(std::string name, std::vector<std::string>& log, FrameTables& tables)
        : name_(std::move(name)), log_(log), tables_(tables) {}

    float BlinkInterval() const override { return blinkInterval; }
    uint64_t NextBlinkCount() const override { return nextBlink; }
    void SetNextBlinkCount(uint64_t count) override { nextBlink = count; }
    bool IsShown() const override { return shown; }
    void SetShown(bool value) override {
        shown = value;
        log_.push_back(name_ + (value ? " shown" : " hidden"));
    }
    bool HasUpdateCallback() const override { return update != UpdateResult::None; }
    bool CallUpdateCallback() override {
        log_.push_back(name_ + " update");
        if (update == UpdateResult::Destroy) {
            Destroy();
            return false;
        }
        return update == UpdateResult::Keep;
    }
    void ClearUpdateCallback() override { update = UpdateResult::None; }

    float blinkInterval = 0;  // seconds
    uint64_t nextBlink = 0;   // counter value of the next flip
    bool shown = true;        // drawn when shown
    UpdateResult update = UpdateResult::None;  // what the update callback does

protected:
    virtual void Destroy() = 0;

    std::string name_;               // name in the log
    std::vector<std::string>& log_;  // what happened, in order
    FrameTables& tables_;            // the tables the item is in
};

class FakeLayerItem final : public FakeItem<LayerItem> {
public:
    using FakeItem::FakeItem;
    bool DrawsOverScene() const override { return overScene; }
    void Draw() override { log_.push_back(name_ + " draw"); }

    bool overScene = false;  // drawn after the 3D scene

private:
    void Destroy() override {
        tables_.RemoveFromAllLayers(this);
        log_.push_back(name_ + " destroyed");
        delete this;
    }
};

class FakeSceneItem final : public FakeItem<SceneItem> {
public:
    using FakeItem::FakeItem;
    dxBody* PhysicsBody() const override { return body; }
    PhysicsSurface Surface() const override { return surface; }
    void SetPose(const irr::core::vector3df& where, const irr::core::vector3df& rotationDegrees) override {
        position = where;
        rotation = rotationDegrees;
    }
    void OnCollision(SceneItem&) override { ++collisions; }

    dxBody* body = nullptr;          // the body followed
    PhysicsSurface surface;          // its surface values
    irr::core::vector3df position;   // the last pose set
    irr::core::vector3df rotation;
    int collisions = 0;              // collision callbacks received

private:
    void Destroy() override {
        tables_.Nodes().Remove(this);
        log_.push_back(name_ + " destroyed");
        delete this;
    }
};

}  // namespace tavn::test
