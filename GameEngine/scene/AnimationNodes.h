// The node side of animation: the node animation step that a node's update callback runs each
// frame, and the animated-nodes list that owns nodes made only to be animated away (floating
// scores and the like) until their Delete when done fires or the game's objects are released.
//
// A Delete when done destroys a node the list owns; a node owned elsewhere (by the media library)
// only loses its scene content and leaves the node table, so that its owner keeps a live object.
// Main thread only; the frame's walk of the node table allows a node to go during its callback.
#pragma once

#include "scene/CNode3D.h"

#include <memory>
#include <vector>

namespace tavn {

class AnimationNodes {
public:
    AnimationNodes() = default;
    ~AnimationNodes();  // destroys the nodes still listed
    AnimationNodes(const AnimationNodes&) = delete;
    AnimationNodes& operator=(const AnimationNodes&) = delete;

    // One frame of the node's animations, or only the one at `index` (-1 for all); clears the
    // update callback once nothing ran, and destroys the node when its Delete when done fired.
    // Always true.
    static bool NodeAnimationStep(CNode3D* node, int index);
    // Sets the node's update callback to the node animation step over all its animations.
    static void Animate(CNode3D& node);

    // Takes the node into the list and returns it; none is ignored.
    CNode3D* Add(std::unique_ptr<CNode3D> node);
    bool Contains(const CNode3D* node) const;
    size_t Count() const { return nodes_.size(); }
    void ReleaseAll();  // destroys every listed node

private:
    static bool RunAll(CNode3D& node, int argument);  // the update callback
    static void Apply(CNode3D& node, const CAnimation& animation);
    static void DeleteNode(CNode3D& node);
    void Destroy(CNode3D& node);  // takes it out of the list and destroys it

    std::vector<std::unique_ptr<CNode3D>> nodes_;  // the listed nodes, owned
};

}  // namespace tavn
