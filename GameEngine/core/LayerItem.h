// What the frame calls need of a 2D item of a display layer: besides the blink, shown flag and
// update callback of every frame item, whether it is drawn over the 3D scene, and its draw.
#pragma once

#include "core/FrameItem.h"

namespace tavn {

class LayerItem : public FrameItem {
public:
    virtual bool DrawsOverScene() const = 0;  // drawn after the 3D scene instead of before it
    virtual void Draw() = 0;                  // draws the item on the current device
};

}  // namespace tavn
