/*
 * Turns device events and window messages into the button, pointer and key state that screens read
 * each frame. The press, release and key counters accumulate. The pressed, released, moved,
 * keyDown and keyUp flags are edges that stay set until ClearInputEdges. FlushInput resets all of
 * it, counters included. Window-message coordinates are multiplied by the client scale before they
 * are stored, while device events are stored as given.
 */
#include "core/InputReceiver.h"

namespace tavn {

InputReceiver::InputReceiver(const sys::TimeSource& clock, std::function<int()> protocol)
    : clock_(clock), protocol_(std::move(protocol)) {}

// No protocol function, or one that returns 0 or less, counts as no platform attached.
bool InputReceiver::PlatformAttached() const { return protocol_ && protocol_() > 0; }

void InputReceiver::Press(ButtonState& button, int32_t atX, int32_t atY) {
    ++button.pressCount;
    button.held = true;
    button.pressed = true;
    // Keeps the pointer position from the last move as it was before this press. The press point
    // itself goes to pressX and pressY.
    button.previousX = x;
    button.previousY = y;
    button.released = false;
    button.pressX = atX;
    button.pressY = atY;
    button.time = static_cast<int32_t>(clock_.TickCount());
}

void InputReceiver::Release(ButtonState& button, bool clearHeld) {
    ++button.releaseCount;
    button.released = true;
    // In OnEvent, held stays set on release while a platform is attached. Window-message releases
    // always clear it.
    if (clearHeld) {
        // The press edge stays until the screen clears it: a tap whose press and release arrive
        // within one frame is still seen.
        button.held = false;
        button.previousX = 0;
        button.previousY = 0;
    }
    button.time = static_cast<int32_t>(static_cast<uint32_t>(button.time) - clock_.TickCount());
}

void InputReceiver::Key(bool down, uint8_t character, bool shiftState, bool controlState) {
    // keyCode is overwritten on a release as well. Shift and control change only on a key-down, so
    // they keep the state of the last press.
    keyCode = character;
    if (down) {
        ++keyDownCount;
        keyDown = true;
        keyUp = false;
        shift = shiftState;
        control = controlState;
    } else {
        ++keyUpCount;
        keyDown = false;
        keyUp = true;
    }
}

bool InputReceiver::OnEvent(const irr::SEvent& event) {
    if (event.EventType == irr::EET_KEY_INPUT_EVENT) {
        const auto& key = event.KeyInput;
        // Only the low 8 bits of Char are kept.
        Key(key.PressedDown, static_cast<uint8_t>(key.Char), key.Shift, key.Control);
        return true;
    }
    // Other event types return false, unhandled.
    if (event.EventType != irr::EET_MOUSE_INPUT_EVENT) return false;
    const auto& mouse = event.MouseInput;
    const bool noPlatform = !PlatformAttached();
    switch (mouse.Event) {
        case irr::EMIE_LMOUSE_PRESSED_DOWN: Press(left, mouse.X, mouse.Y); return true;
        case irr::EMIE_RMOUSE_PRESSED_DOWN: Press(right, mouse.X, mouse.Y); return true;
        case irr::EMIE_LMOUSE_LEFT_UP: Release(left, noPlatform); return true;
        case irr::EMIE_RMOUSE_LEFT_UP: Release(right, noPlatform); return true;
        case irr::EMIE_MOUSE_MOVED:
            x = mouse.X;
            y = mouse.Y;
            moved = true;
            return true;
        default: return false;
    }
}

bool InputReceiver::OnWindowMessage(const sys::WindowMessage& message) {
    using Kind = sys::WindowMessage::Kind;
    // For example, with a scale of 1.5 a message at x 100 is stored as x 150. The conversion
    // truncates toward zero.
    const auto deviceX = static_cast<int32_t>(static_cast<float>(message.x) * clientScaleX);
    const auto deviceY = static_cast<int32_t>(static_cast<float>(message.y) * clientScaleY);
    switch (message.kind) {
        case Kind::KeyDown: Key(true, message.key, message.shift, message.control); return true;
        case Kind::KeyUp: Key(false, message.key, message.shift, message.control); return true;
        case Kind::LeftDown: Press(left, deviceX, deviceY); return true;
        case Kind::RightDown: Press(right, deviceX, deviceY); return true;
        case Kind::LeftUp: Release(left, true); return true;
        case Kind::RightUp: Release(right, true); return true;
        case Kind::PointerMoved:
            x = deviceX;
            y = deviceY;
            moved = true;
            return true;
        // Close returns false, so the message is left unhandled here.
        case Kind::Close: return false;
    }
    return false;
}

void InputReceiver::FlushInput() {
    moved = false;
    x = y = 0;
    left = ButtonState{};
    right = ButtonState{};
    keyCode = 0;
    keyDown = keyUp = false;
    keyDownCount = keyUpCount = 0;
    shift = control = false;
    // pending_, when set, is told to drop its pending input as well.
    if (pending_ != nullptr) pending_->DropPendingInput();
}

void InputReceiver::ClearInputEdges() {
    moved = false;
    // Counters, held flags, positions and key codes stay. Only the one-frame edges are cleared.
    left.pressed = left.released = false;
    right.pressed = right.released = false;
    keyDown = keyUp = false;
}

void InputReceiver::SetClientPlacement(int32_t offsetX, int32_t offsetY, float scaleX, float scaleY) {
    clientOffsetX = offsetX;
    clientOffsetY = offsetY;
    clientScaleX = scaleX;
    clientScaleY = scaleY;
}

}  // namespace tavn
