/*
 * Ties a node's animation list to the node. The update callback set by Animate runs the walk, and
 * Apply turns each stepped value into a position, scale, alpha, rotation, visibility or colour
 * change. Once nothing runs, the callback is cleared. When a Delete when done fires, the node is
 * destroyed if it is listed with the animated-nodes list named on it, and otherwise it is only
 * released.
 */
#include "scene/AnimationNodes.h"

#include "scene/AnimationColour.h"

#include <algorithm>

namespace tavn {

AnimationNodes::~AnimationNodes() { ReleaseAll(); }

bool AnimationNodes::NodeAnimationStep(CNode3D* node, int index) {
    if (node == nullptr) return true;
    const AnimationWalk walk = node->animations.Run(index, [node](const CAnimation& animation) { Apply(*node, animation); });
    // While anything ran, the callback stays set for the next frame.
    if (!walk.nothingRan) return true;
    node->update = nullptr;
    // Deletion waits until Run has returned, because DeleteNode clears the very list the walk was
    // iterating.
    if (walk.deleteItem) DeleteNode(*node);
    return true;
}

bool AnimationNodes::RunAll(CNode3D& node, int) { return NodeAnimationStep(&node, AnimationList::kAll); }

void AnimationNodes::Animate(CNode3D& node) { node.update = &RunAll; }

void AnimationNodes::Apply(CNode3D& node, const CAnimation& animation) {
    const irr::core::vector3df& value = animation.Current();
    switch (animation.Kind()) {
        case AnimationKind::Move:
            node.SetPosition(value.X, value.Y, value.Z);
            break;
        case AnimationKind::Scale:
            node.SetScale(value.X, value.Y, value.Z);
            break;
        case AnimationKind::Alpha:
            node.SetAlpha(value.X);
            break;
        case AnimationKind::Rotation:
            node.SetRotation(value.X, value.Y, value.Z);
            break;
        case AnimationKind::Show:
            // A Show or Hide timer gives 0 until its time has passed and 1 after, so only its
            // final value acts; hiding also zeroes the blink interval.
            if (value.X != 0) node.SetVisible(true);
            break;
        case AnimationKind::Hide:
            if (value.X == 0) break;
            node.blinkInterval = 0;
            node.SetVisible(false);
            break;
        case AnimationKind::Colour:
            // The value goes through AnimationColour as the specular colour of every material,
            // with lighting on; the other colours are left as they are.
            node.SetMaterialColours(true, nullptr, AnimationColour(value), std::nullopt, std::nullopt, std::nullopt);
            break;
        default:
            break;
    }
}

void AnimationNodes::DeleteNode(CNode3D& node) {
    node.ClearAnimations();
    if (node.animatedNodes != nullptr) {
        node.animatedNodes->Destroy(node);
    } else {
        node.Release();
    }
}

CNode3D* AnimationNodes::Add(std::unique_ptr<CNode3D> node) {
    if (node == nullptr) return nullptr;
    node->animatedNodes = this;
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

bool AnimationNodes::Contains(const CNode3D* node) const {
    return std::any_of(nodes_.begin(), nodes_.end(), [node](const std::unique_ptr<CNode3D>& listed) { return listed.get() == node; });
}

void AnimationNodes::Destroy(CNode3D& node) {
    const auto listed = std::find_if(nodes_.begin(), nodes_.end(), [&node](const std::unique_ptr<CNode3D>& entry) { return entry.get() == &node; });
    if (listed == nodes_.end()) return;
    // The node is moved out before its entry is erased, so it is still alive when Release runs; it
    // is deleted when `leaving` goes out of scope at the end of this function.
    std::unique_ptr<CNode3D> leaving = std::move(*listed);
    nodes_.erase(listed);
    leaving->Release();
}

// Each Destroy removes the last entry it is given, so the loop empties the list and ends.
void AnimationNodes::ReleaseAll() {
    while (!nodes_.empty()) Destroy(*nodes_.back());
}

}  // namespace tavn
