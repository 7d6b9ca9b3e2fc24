// The ordered animations of one item, owned, and the walk that the item's animation step makes
// over them each frame: finished animations are dropped, the others take one step and hand their
// value to the item, and a running blocking animation holds back the animations after it.
// Main thread only.
#pragma once

#include "scene/CAnimation.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tavn {

// What one walk found.
struct AnimationWalk {
    bool nothingRan = true;   // no animation took a step (or a Delete when done fired)
    bool deleteItem = false;  // a Delete when done fired: the item is to be destroyed
};

class AnimationList {
public:
    static constexpr int kAll = -1;  // the walk's index for every animation

    AnimationList() = default;
    AnimationList(const AnimationList&) = delete;
    AnimationList& operator=(const AnimationList&) = delete;

    // Appends the animation and returns it; none is ignored.
    CAnimation* Append(std::unique_ptr<CAnimation> animation);
    // Destroys that animation when it is in the list, or every animation when none is given.
    void Clear(const CAnimation* one = nullptr);
    bool Empty() const { return animations_.empty(); }
    size_t Count() const { return animations_.size(); }
    CAnimation* At(size_t position) const { return position < Count() ? animations_[position].get() : nullptr; }

    // One frame's walk over the animations, or only the one at `index` (kAll for all): each
    // running animation takes one step and `apply` receives it; the finished ones are destroyed
    // after the walk.
    AnimationWalk Run(int index, const std::function<void(const CAnimation&)>& apply);

private:
    std::vector<std::unique_ptr<CAnimation>> animations_;  // in the order they run
};

}  // namespace tavn
