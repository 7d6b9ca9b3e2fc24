// The pointer and key state that every screen reads: positions, held flags, edge flags that the
// screens clear each frame, and running counts. It is fed by the 3D device's events and by the
// 2D window's messages, on the main thread.
//
// With no platform attached a button release clears the held flag at once; with a platform the
// held flag stays until the input is flushed. Either way the pressed edge stays until the screen
// clears the edges, so a tap that goes down and up within one frame is not lost.
#pragma once

#include "sys/Clock.h"
#include "sys/WindowMessage.h"

#include <IEventReceiver.h>

#include <cstdint>
#include <functional>

namespace tavn {

// The source of input still waiting in the window's queue.
class PendingInput {
public:
    virtual ~PendingInput() = default;
    virtual void DropPendingInput() = 0;  // removes pending pointer and key messages
};

struct ButtonState {
    bool pressed = false;        // edge: went down since the last clear
    int32_t pressX = 0;          // where it went down
    int32_t pressY = 0;
    bool held = false;           // is down
    int32_t previousX = 0;       // pointer position when it went down
    int32_t previousY = 0;
    int32_t pressCount = 0;      // running count of presses
    bool released = false;       // edge: went up since the last clear
    int32_t releaseCount = 0;    // running count of releases
    int32_t time = 0;            // tick at the press; minus the hold time after the release
};

class InputReceiver final : public irr::IEventReceiver {
public:
    // protocol tells the attached platform protocol (0 or less: none). Neither is used before the
    // first event.
    InputReceiver(const sys::TimeSource& clock, std::function<int()> protocol);

    bool OnEvent(const irr::SEvent& event) override;        // a 3D device event; true when taken
    bool OnWindowMessage(const sys::WindowMessage& message);  // a 2D window message; true when taken

    void FlushInput();       // clears the state and drops pending input
    void ClearInputEdges();  // clears the edge flags only
    void AttachPendingInput(PendingInput* source) { pending_ = source; }
    // The 2D window's client placement: its screen offset and the device-to-client size ratio.
    void SetClientPlacement(int32_t offsetX, int32_t offsetY, float scaleX, float scaleY);

    bool moved = false;           // the pointer moved since the last clear
    int32_t x = 0;                // pointer position, device pixels
    int32_t y = 0;
    ButtonState left;             // the left button
    ButtonState right;            // the right button
    uint8_t keyCode = 0;          // character of the last key event
    bool keyDown = false;         // edge: a key went down
    int32_t keyDownCount = 0;     // running count
    bool keyUp = false;           // edge: a key went up
    int32_t keyUpCount = 0;       // running count
    bool shift = false;           // modifier state of the last key press
    bool control = false;
    int32_t clientOffsetX = 0;    // screen position of the 2D window's client area
    int32_t clientOffsetY = 0;
    float clientScaleX = 1;       // device size / client size of the 2D window
    float clientScaleY = 1;

private:
    void Press(ButtonState& button, int32_t atX, int32_t atY);
    void Release(ButtonState& button, bool clearHeld);
    void Key(bool down, uint8_t character, bool shiftState, bool controlState);
    bool PlatformAttached() const;

    const sys::TimeSource& clock_;   // the millisecond tick
    std::function<int()> protocol_;  // the attached platform protocol
    PendingInput* pending_ = nullptr;  // the window's queue, while a device is open
};

}  // namespace tavn
