// Environment creation's rules that need no device: the game's creation record merged with the
// terminal's configuration (the built-in entries "1" to "4" and the User.ini keys "fullscreen" and
// "bpp") into the engine's own copy and the working device size, and the cursor rule.
#pragma once

#include "core/EngineCreationParameters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavn {

class SettingsStore;

struct MergedCreation {
    EngineCreationParameters parameters;  // the engine's own copy, merged
    int32_t width = 0;                    // working device width
    int32_t height = 0;                   // working device height
    bool driverChosenByTerminal = false;  // built-in entry "1" named the driver
};

struct ScreenSize {
    int32_t width = 0;   // pixels
    int32_t height = 0;  // pixels
};

// The size of a screen-size code of built-in entry "2" (1 to 8), or nothing.
std::optional<ScreenSize> ScreenSizeOfCode(int code);

// True when the User.ini "fullscreen" value is a leading part of "1", "yes" or "on" and of none
// of "0", "no", "zero", "nil" and "off" (letter case aside; the empty value says no).
bool FullscreenWordSaysYes(std::string_view value);

// The colour depth a User.ini "bpp" value selects: 16 for a leading part of "16" (the empty value
// included), else 32 for a leading part of "32", else nothing.
std::optional<int32_t> ColourBitsOfWord(std::string_view value);

enum class CursorChoice { Show, Hide, Leave };

// The cursor rule of environment creation: full screen hides the cursor when a platform protocol
// 1 to 6 is attached and leaves it alone without one; a window shows it. A "SHOWCURSOR" value whose
// first byte is 1, or that is a leading part of "0", "no", "zero", "nil" or "off" (not empty),
// makes a window count as full screen.
CursorChoice ChooseCursor(bool fullscreen, int protocol, const std::optional<std::string>& showCursor);

// The record merged with the settings, step by step as environment creation does it.
MergedCreation MergeCreationParameters(const EngineCreationParameters& record, SettingsStore& settings);

}  // namespace tavn
