// A counted hold on a node of the 3D scene: the node stays alive while the hold lives, even when
// the scene lets go of it, and the hold is given back when it is reset or destroyed. Holds must
// be given back before the device that made the node closes.
#pragma once

#include "core/IrrlichtApi.h"

#include <utility>

namespace tavn {

template <typename Node>
class LightHeldNode {
public:
    LightHeldNode() = default;
    explicit LightHeldNode(Node* node) : node_(node) {
        if (node_ != nullptr) node_->grab();
    }
    ~LightHeldNode() { Reset(); }
    LightHeldNode(const LightHeldNode&) = delete;
    LightHeldNode& operator=(const LightHeldNode&) = delete;
    LightHeldNode(LightHeldNode&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    LightHeldNode& operator=(LightHeldNode&& other) noexcept {
        if (this != &other) {
            Reset();
            node_ = std::exchange(other.node_, nullptr);
        }
        return *this;
    }

    void Reset() {  // gives the hold back
        if (node_ != nullptr) std::exchange(node_, nullptr)->drop();
    }
    Node* Get() const { return node_; }
    Node* operator->() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }

private:
    Node* node_ = nullptr;  // the held node, or none
};

}  // namespace tavn
