/*
 * Holds and owns an item's animations in run order; Run is the per-frame walk that steps them,
 * passes each stepped one to the caller's `apply` and reports whether anything ran or a Delete
 * when done fired.
 */
#include "scene/AnimationList.h"

#include <algorithm>

namespace tavn {

CAnimation* AnimationList::Append(std::unique_ptr<CAnimation> animation) {
    if (animation == nullptr) return nullptr;
    animations_.push_back(std::move(animation));
    return animations_.back().get();
}

void AnimationList::Clear(const CAnimation* one) {
    if (one == nullptr) {
        animations_.clear();
        return;
    }
    std::erase_if(animations_, [one](const std::unique_ptr<CAnimation>& animation) { return animation.get() == one; });
}

AnimationWalk AnimationList::Run(int index, const std::function<void(const CAnimation&)>& apply) {
    AnimationWalk walk;
    // Finished animations are only noted during the walk and erased after it, so erasing never
    // shifts the positions the loop and `index` count by.
    std::vector<const CAnimation*> finished;
    for (size_t position = 0; position < animations_.size(); ++position) {
        // A negative index other than kAll converts to a huge position and matches none, so
        // nothing runs.
        if (index != kAll && static_cast<size_t>(index) != position) continue;
        CAnimation& animation = *animations_[position];
        if (animation.IsFinished()) {
            finished.push_back(&animation);
            continue;
        }
        const irr::core::vector3df value = animation.Step();
        // A timer that is not yet due returns its held value and still counts as having run;
        // timers block, so it also holds back the animations after it.
        walk.nothingRan = false;
        if (animation.Kind() == AnimationKind::DeleteWhenDone && value.X != 0) {
            walk.nothingRan = true;
            walk.deleteItem = true;
        } else {
            apply(animation);
        }
        if (animation.Blocking()) break;
    }
    for (const CAnimation* animation : finished) Clear(animation);
    return walk;
}

}  // namespace tavn
