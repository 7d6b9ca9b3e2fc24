/*
 * Keeps the fire records under one mutex, shared by two threads. Step, on the worker, chooses a
 * light change for each fire that is due. ApplyToScene, on the main thread before each frame,
 * makes the pending changes and refreshes ownerVisible, which gates the worker's next choice.
 */
#include "scene/LightFlickerList.h"

#include "scene/LightTrackList.h"

#include <algorithm>

namespace tavn {

LightFlickerRecord* LightFlickerList::Add(std::unique_ptr<LightFlickerRecord> record) {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
    return records_.back().get();
}

bool LightFlickerList::Contains(const LightFlickerRecord* record) const {
    std::lock_guard lock(mutex_);
    return record != nullptr &&
           std::any_of(records_.begin(), records_.end(), [record](const auto& held) { return held.get() == record; });
}

void LightFlickerList::Step(uint32_t now, int32_t frame, std::minstd_rand& random) {
    std::lock_guard lock(mutex_);
    for (const auto& record : records_) {
        // A fire gets a choice only if it is active, has a light, was last seen visible, is on a
        // new frame and is due.
        if (record->active && record->light && record->ownerVisible && frame != record->lastFrame &&
            TickReached(now, record->dueTime)) {
            Choose(*record, now, frame, random);
        }
    }
}

void LightFlickerList::Choose(LightFlickerRecord& record, uint32_t now, int32_t frame, std::minstd_rand& random) {
    std::bernoulli_distribution even;
    // The wait is 25 plus 0..74, so a light changes every 25 to 99 ms.
    std::uniform_int_distribution<uint32_t> spread(0, kWaitSpreadMs - 1);
    // Recording the frame keeps it to at most one choice per drawn frame.
    record.lastFrame = frame;
    record.level = even(random) ? kBrightLevel : kDimLevel;
    record.shown = even(random);
    record.changePending = true;
    record.dueTime = now + kShortestWaitMs + spread(random);
}

void LightFlickerList::ApplyToScene() {
    std::lock_guard lock(mutex_);
    for (const auto& record : records_) {
        if (!record->owner) continue;
        // Visibility is copied every frame, even when nothing is pending, so Step stops choosing
        // for hidden fires.
        record->ownerVisible = record->owner->isVisible();
        if (!record->changePending) continue;
        record->changePending = false;
        // A change chosen while the fire was visible is dropped if the fire has since been hidden.
        if (!record->ownerVisible || !record->light) continue;
        irr::video::SColorf& colour = record->light->getLightData().DiffuseColor;
        // Red and green take the chosen level, blue is 0, and alpha is kept.
        colour = irr::video::SColorf(record->level, record->level, 0, colour.a);
        record->light->setVisible(record->shown);
    }
}

void LightFlickerList::LetGoOfNodes() {
    std::lock_guard lock(mutex_);
    for (const auto& record : records_) {
        record->active = false;
        record->changePending = false;
        record->light.Reset();
        record->owner.Reset();
    }
}

void LightFlickerList::Clear() {
    // The records are swapped out under the lock and destroyed when `freed` goes out of scope,
    // after the lock is released.
    Records freed;
    {
        std::lock_guard lock(mutex_);
        freed.swap(records_);
    }
}

int LightFlickerList::Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(records_.size());
}

}  // namespace tavn
