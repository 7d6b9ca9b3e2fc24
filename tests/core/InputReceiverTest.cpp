/*
 * Tests InputReceiver, which turns Irrlicht mouse and key events and window messages into public
 * state. That state covers pointer position and a moved flag, per-button edges, held state, press
 * positions and counts, and key code, edges, counts and modifiers. The fixture supplies a fake
 * clock for press timing and a function that returns its protocol field. That value decides
 * whether a release clears held at once. ClearInputEdges drops only the one-frame flags.
 * FlushInput resets the input state and asks an attached pending source to drop its queue.
 */
#include "core/InputReceiver.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

using Kind = sys::WindowMessage::Kind;

// A mouse event of the given kind at device coordinates; every other field is zero.
irr::SEvent Mouse(irr::EMOUSE_INPUT_EVENT what, int x, int y) {
    irr::SEvent event{};
    event.EventType = irr::EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = what;
    event.MouseInput.X = x;
    event.MouseInput.Y = y;
    return event;
}

// A key event whose Char becomes the stored key code.
irr::SEvent Key(bool down, wchar_t character, bool shift = false, bool control = false) {
    irr::SEvent event{};
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    event.KeyInput.PressedDown = down;
    event.KeyInput.Char = character;
    event.KeyInput.Shift = shift;
    event.KeyInput.Control = control;
    return event;
}

class InputReceiverTest : public ::testing::Test {
protected:
    test::FakeClock clock;
    int protocol = 0;
    // The lambda reads the fixture's field on every call, so a test can change protocol between
    // events.
    InputReceiver input{clock, [this] { return protocol; }};
};

// The press stores its own position (31, 41) as the press position. It stores the pointer position
// before it, (30, 40) from the move, as previous, and leaves x at 30. It also counts the press and
// stores tick 5000. The release then holds the tick at press minus the tick at release: 5000 -
// 5250 = -250.
TEST_F(InputReceiverTest, PressRecordsPositionsCountsAndTick) {
    EXPECT_TRUE(input.OnEvent(Mouse(irr::EMIE_MOUSE_MOVED, 30, 40)));
    clock.tick = 5000;
    EXPECT_TRUE(input.OnEvent(Mouse(irr::EMIE_LMOUSE_PRESSED_DOWN, 31, 41)));
    EXPECT_TRUE(input.moved);
    EXPECT_EQ(input.x, 30);
    EXPECT_TRUE(input.left.pressed);
    EXPECT_TRUE(input.left.held);
    EXPECT_EQ(input.left.pressX, 31);
    EXPECT_EQ(input.left.pressY, 41);
    EXPECT_EQ(input.left.previousX, 30);
    EXPECT_EQ(input.left.previousY, 40);
    EXPECT_EQ(input.left.pressCount, 1);
    EXPECT_EQ(input.left.time, 5000);
    EXPECT_FALSE(input.right.pressed);
    clock.tick = 5250;
    input.OnEvent(Mouse(irr::EMIE_LMOUSE_LEFT_UP, 31, 41));
    EXPECT_TRUE(input.left.released);
    EXPECT_EQ(input.left.releaseCount, 1);
    EXPECT_EQ(input.left.time, -250);  // minus the hold time
}

// The held rule: with no platform a release clears held and previous at once; with a platform they
// stay until the input is flushed. The press edge of a quick tap stays for the screen to see.
TEST_F(InputReceiverTest, ReleaseClearsHeldOnlyWithoutAPlatform) {
    // With protocol 0 or -1, a release clears held and resets previous to 0 at once. With 1 or 3
    // they keep their values (previous stays 5) until FlushInput. In every case the pressed and
    // released edges both stay set until edges are cleared.
    const struct {
        int protocol;
        bool heldAfterRelease;
    } cases[] = {{0, false}, {-1, false}, {1, true}, {3, true}};
    for (const auto& c : cases) {
        protocol = c.protocol;
        // Flushing first keeps state from the previous case out of this one.
        input.FlushInput();
        input.OnEvent(Mouse(irr::EMIE_MOUSE_MOVED, 5, 6));
        for (const auto& [down, up] : {std::pair{irr::EMIE_LMOUSE_PRESSED_DOWN, irr::EMIE_LMOUSE_LEFT_UP},
                                       std::pair{irr::EMIE_RMOUSE_PRESSED_DOWN, irr::EMIE_RMOUSE_LEFT_UP}}) {
            input.OnEvent(Mouse(down, 5, 6));
            input.OnEvent(Mouse(up, 5, 6));
        }
        for (const ButtonState* button : {&input.left, &input.right}) {
            EXPECT_EQ(button->held, c.heldAfterRelease) << c.protocol;
            EXPECT_TRUE(button->pressed) << c.protocol;
            EXPECT_EQ(button->previousX, c.heldAfterRelease ? 5 : 0) << c.protocol;
            EXPECT_TRUE(button->released);
        }
        input.ClearInputEdges();
        EXPECT_FALSE(input.left.pressed);
        EXPECT_EQ(input.left.held, c.heldAfterRelease) << "clearing edges keeps held";
        input.FlushInput();
        EXPECT_FALSE(input.left.held);
    }
}

// Press and release each count once. The release clears the key down flag and sets key up.
TEST_F(InputReceiverTest, KeysRecordCharacterEdgesCountsAndModifiers) {
    EXPECT_TRUE(input.OnEvent(Key(true, L'A', true, false)));
    EXPECT_EQ(input.keyCode, 'A');
    EXPECT_TRUE(input.keyDown);
    EXPECT_TRUE(input.shift);
    EXPECT_FALSE(input.control);
    EXPECT_TRUE(input.OnEvent(Key(false, L'A', false, true)));
    EXPECT_FALSE(input.keyDown);
    EXPECT_TRUE(input.keyUp);
    EXPECT_TRUE(input.shift);  // modifiers are those of the last press
    EXPECT_EQ(input.keyDownCount, 1);
    EXPECT_EQ(input.keyUpCount, 1);
}

// Log events and wheel events answer false, so they are not taken. The wheel also leaves moved
// unset.
TEST_F(InputReceiverTest, OtherEventsAreNotTaken) {
    irr::SEvent log{};
    log.EventType = irr::EET_LOG_TEXT_EVENT;
    EXPECT_FALSE(input.OnEvent(log));
    EXPECT_FALSE(input.OnEvent(Mouse(irr::EMIE_MOUSE_WHEEL, 1, 1)));
    EXPECT_FALSE(input.moved);
}

// Only the one-frame flags go: moved, pressed, key down and key up. The position, held state,
// counts and key code remain.
TEST_F(InputReceiverTest, ClearingEdgesKeepsPositionsHeldAndCounts) {
    input.OnEvent(Mouse(irr::EMIE_MOUSE_MOVED, 9, 8));
    input.OnEvent(Mouse(irr::EMIE_RMOUSE_PRESSED_DOWN, 9, 8));
    input.OnEvent(Key(true, L'x'));
    input.OnEvent(Key(false, L'x'));
    input.ClearInputEdges();
    EXPECT_FALSE(input.moved || input.right.pressed || input.keyDown || input.keyUp);
    EXPECT_EQ(input.x, 9);
    EXPECT_TRUE(input.right.held);
    EXPECT_EQ(input.right.pressCount, 1);
    EXPECT_EQ(input.keyDownCount, 1);
    EXPECT_EQ(input.keyCode, 'x');
}

// Counts how often the receiver asks it to drop queued input.
class CountingPending final : public PendingInput {
public:
    void DropPendingInput() override { ++drops; }
    int drops = 0;
};

// Flush asks the attached source to drop its input exactly once. It resets counts, held, key code
// and both modifiers.
TEST_F(InputReceiverTest, FlushClearsEverythingAndDropsPendingInput) {
    CountingPending pending;
    input.AttachPendingInput(&pending);
    input.SetClientPlacement(10, 20, 2, 2);
    input.OnEvent(Mouse(irr::EMIE_LMOUSE_PRESSED_DOWN, 3, 4));
    input.OnEvent(Key(true, L'q', true, true));
    input.FlushInput();
    EXPECT_EQ(pending.drops, 1);
    EXPECT_EQ(input.left.pressCount, 0);
    EXPECT_FALSE(input.left.held);
    EXPECT_EQ(input.keyCode, 0);
    EXPECT_FALSE(input.shift || input.control);
    EXPECT_EQ(input.clientOffsetX, 10);  // the window's placement is not input
    EXPECT_FLOAT_EQ(input.clientScaleX, 2);
}

// Message coordinates are multiplied by the client scale, with the offsets of 100 and 50 leaving
// them unchanged here. For example, 40 × 2 = 80 and 40 × 0.5 = 20, and a press at (10, 100) gives
// (20, 50). A button release by message clears held even with protocol 1. The key message carries
// 'k' with shift off and control on. A close message answers false.
TEST_F(InputReceiverTest, WindowMessagesScaleToTheDeviceAndAlwaysClearHeld) {
    protocol = 1;
    input.SetClientPlacement(100, 50, 2.0f, 0.5f);
    EXPECT_TRUE(input.OnWindowMessage({Kind::PointerMoved, 40, 40}));
    EXPECT_EQ(input.x, 80);
    EXPECT_EQ(input.y, 20);
    EXPECT_TRUE(input.OnWindowMessage({Kind::LeftDown, 10, 100}));
    EXPECT_EQ(input.left.pressX, 20);
    EXPECT_EQ(input.left.pressY, 50);
    EXPECT_EQ(input.left.previousX, 80);
    EXPECT_TRUE(input.OnWindowMessage({Kind::LeftUp, 10, 100}));
    EXPECT_FALSE(input.left.held);  // even with a platform
    EXPECT_TRUE(input.left.released);
    EXPECT_TRUE(input.OnWindowMessage({Kind::KeyDown, 0, 0, 'k', false, true}));
    EXPECT_EQ(input.keyCode, 'k');
    EXPECT_TRUE(input.control);
    EXPECT_FALSE(input.OnWindowMessage({Kind::Close}));
}

}  // namespace
}  // namespace tavn
