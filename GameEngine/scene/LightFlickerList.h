// The light flicker's fire records and the two halves of flickering them. The worker thread
// chooses, every 25 to 99 ms and at most once per drawn frame, a new colour and visibility for
// the light of each visible fire; the main thread makes the chosen changes once per frame, before
// the scene is drawn, and only while the fire is still visible. One lock guards the list and
// every record in it.
#pragma once

#include "scene/LightFlickerRecord.h"

#include <memory>
#include <mutex>
#include <random>
#include <vector>

namespace tavn {

class LightFlickerList {
public:
    static constexpr float kDimLevel = 0.5f;     // the two colour levels of a flickering light
    static constexpr float kBrightLevel = 1.0f;
    static constexpr uint32_t kShortestWaitMs = 25;  // between changes: 25 + 0..74 ms
    static constexpr uint32_t kWaitSpreadMs = 75;

    using Records = std::vector<std::unique_ptr<LightFlickerRecord>>;

    LightFlickerRecord* Add(std::unique_ptr<LightFlickerRecord> record);  // the record, now in the list
    bool Contains(const LightFlickerRecord* record) const;

    // Runs `visit` with the records while holding the lock; its answer is passed on.
    template <typename Visit>
    auto WithRecords(Visit&& visit) {
        std::lock_guard lock(mutex_);
        return visit(records_);
    }

    // One pass of the worker at tick `now` with the frame counter at `frame`.
    void Step(uint32_t now, int32_t frame, std::minstd_rand& random);
    // Makes the chosen changes and notes which fires are visible. Main thread.
    void ApplyToScene();
    // Lets go of every node and stops every record; the records stay, so handles to them stay valid.
    void LetGoOfNodes();
    void Clear();  // frees every record
    int Count() const;

private:
    static void Choose(LightFlickerRecord& record, uint32_t now, int32_t frame, std::minstd_rand& random);

    mutable std::mutex mutex_;  // guards the list and the records
    Records records_;           // in the order they were added
};

}  // namespace tavn
