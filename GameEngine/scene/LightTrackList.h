// The light animator's records and the two halves of playing them. The worker thread takes the
// steps: at most one per drawn frame and colour interval, each worked into the record's colour.
// The main thread gives the worked colours to the light nodes once per frame, before the scene is
// drawn, because the 3D library's scene belongs to the thread that draws it. One lock guards the
// list and every record in it.
#pragma once

#include "scene/LightRecord.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tavn {

class LightTrackList {
public:
    using Records = std::vector<std::unique_ptr<LightRecord>>;

    // Runs `visit` with the records while holding the lock; its answer is passed on.
    template <typename Visit>
    auto WithRecords(Visit&& visit) {
        std::lock_guard lock(mutex_);
        return visit(records_);
    }

    // One pass of the worker at tick `now` with the frame counter at `frame`.
    void Step(uint32_t now, int32_t frame);
    // Gives every worked colour to its light. Main thread.
    void ApplyToScene();
    void Clear();  // frees every record and its hold on the light
    int Count() const;

private:
    static void StepColour(LightRecord& record, uint32_t now, int32_t frame);

    mutable std::mutex mutex_;  // guards the list and the records
    Records records_;           // in the order they were added
};

// Whether the tick `now` has reached `due`, across the tick's wrap.
inline bool TickReached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

}  // namespace tavn
