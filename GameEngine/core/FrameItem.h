// What the frame calls need of every item they walk, 2D or 3D: the blink interval with its next
// due count, the shown flag the blink flips, and the update callback run once per frame.
#pragma once

#include <cstdint>

namespace tavn {

class FrameItem {
public:
    virtual ~FrameItem() = default;

    virtual float BlinkInterval() const = 0;          // seconds between flips; 0: no blinking
    virtual uint64_t NextBlinkCount() const = 0;      // counter value at which the next flip is due
    virtual void SetNextBlinkCount(uint64_t count) = 0;
    virtual bool IsShown() const = 0;                 // drawn when shown
    virtual void SetShown(bool shown) = 0;

    virtual bool HasUpdateCallback() const = 0;       // an update callback is set
    // Runs the update callback; false asks the frame to clear it. The callback may destroy the
    // item, which takes it out of every table.
    virtual bool CallUpdateCallback() = 0;
    virtual void ClearUpdateCallback() = 0;
};

// Flips the item's shown flag when its blink is due at the counter value `now`; the next flip is
// then due one interval later.
inline void ApplyBlinkRule(FrameItem& item, uint64_t now, uint64_t frequency) {
    const float interval = item.BlinkInterval();
    if (interval == 0 || now < item.NextBlinkCount()) return;
    item.SetNextBlinkCount(now + static_cast<uint64_t>(static_cast<double>(interval) * static_cast<double>(frequency)));
    item.SetShown(!item.IsShown());
}

}  // namespace tavn
