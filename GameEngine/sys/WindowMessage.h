// One input message of the 2D window, as the surface window layer hands it to the engine:
// pointer positions in pixels of the window's client area.
#pragma once

#include <cstdint>

namespace tavn::sys {

struct WindowMessage {
    enum class Kind { PointerMoved, LeftDown, LeftUp, RightDown, RightUp, KeyDown, KeyUp, Close };

    Kind kind = Kind::PointerMoved;  // what happened
    int x = 0;                       // pointer, client pixels
    int y = 0;
    uint8_t key = 0;                 // character of a key message
    bool shift = false;              // modifier state of a key message
    bool control = false;
};

}  // namespace tavn::sys
