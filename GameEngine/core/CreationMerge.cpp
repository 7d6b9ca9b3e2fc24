/*
 * Merges a game's creation record with the terminal's configuration in a fixed order: copy the
 * record, clear two switches, then driver and size, full screen, and colour depth, with later
 * steps overriding earlier ones. Built-in entries are read by their first byte, and an absent or
 * zero entry leaves the record's value. The word rules and the cursor rule are plain functions, so
 * they can be checked without any device.
 */
#include "core/CreationMerge.h"

#include "persist/SettingsStore.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <array>

namespace tavn {
namespace {

using Kind = SettingsStore::Kind;

// Codes 1 to 8 index this table from 1, so code 3 gives 640x480 and code 8 gives 1650x1050.
constexpr std::array<ScreenSize, 8> kScreenSizes = {{
    {160, 120}, {320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 768}, {1280, 1024}, {1650, 1050},
}};
constexpr std::string_view kNoWords[] = {"0", "no", "zero", "nil", "off"};
constexpr std::string_view kYesWords[] = {"1", "yes", "on"};
constexpr int kFullscreenForced = 1;   // built-in "4": 1 forces full screen, other non-zero a window
constexpr int kThirtyTwoBitCode = 1;   // built-in "3"
constexpr int kSixteenBitCode = 2;
constexpr int32_t kDefaultColourBits = 32;
constexpr char kHideCursorByte = 1;    // "SHOWCURSOR" starting with this byte counts as full screen
constexpr int kFirstPlatform = 1;      // protocols that hide the cursor in full screen
constexpr int kLastPlatform = 6;

// The value is a leading part of one of the words, letter case aside.
template <size_t N>
bool LeadingPartOfAny(std::string_view value, const std::string_view (&words)[N]) {
    // The value is the prefix here, so "y" matches "yes", and the empty value matches every word.
    return std::ranges::any_of(words, [&](std::string_view word) { return StartsWithIgnoringCase(word, value); });
}

// The first byte of a built-in entry when it is present and not zero.
std::optional<int> NonZeroBuiltIn(const SettingsStore& settings, std::string_view key) {
    const std::optional<int> value = settings.BuiltInFirstByte(key);
    return value && *value != 0 ? value : std::nullopt;
}

void ApplyDriverAndSize(MergedCreation& merged, const SettingsStore& settings) {
    if (const auto driver = NonZeroBuiltIn(settings, "1")) {
        merged.parameters.DriverType = *driver;
        merged.driverChosenByTerminal = true;
    }
    merged.width = merged.parameters.WindowWidth;
    merged.height = merged.parameters.WindowHeight;
    const auto sizeCode = settings.BuiltInFirstByte("2");
    // A size code of 0, an out-of-range code, or no entry keeps the record's window size as the
    // working size.
    if (const auto size = sizeCode ? ScreenSizeOfCode(*sizeCode) : std::nullopt) {
        merged.width = size->width;
        merged.height = size->height;
    }
}

void ApplyFullscreen(EngineCreationParameters& parameters, SettingsStore& settings) {
    if (!parameters.Fullscreen) {
        const auto word = settings.Lookup("fullscreen", Kind::Text);
        // The User.ini word can only turn full screen on; the built-in "4" that follows can then
        // force it either way.
        if (word && FullscreenWordSaysYes(*word)) parameters.Fullscreen = true;
    }
    if (const auto forced = NonZeroBuiltIn(settings, "4")) parameters.Fullscreen = *forced == kFullscreenForced;
    // In full screen the record's Reserved value is cleared before it reaches the device request.
    if (parameters.Fullscreen) parameters.Reserved = 0;
}

void ApplyColourBits(EngineCreationParameters& parameters, SettingsStore& settings) {
    const auto depthCode = settings.BuiltInFirstByte("3");
    if (depthCode == kThirtyTwoBitCode) parameters.ColourBits = 32;
    if (depthCode == kSixteenBitCode) parameters.ColourBits = 16;
    const auto word = settings.Lookup("bpp", Kind::Text);
    // The "bpp" word is applied after built-in "3", so "bpp=16" wins over code 1. The word "3"
    // selects 32, because it is a leading part of "32" and not of "16".
    if (const auto bits = word ? ColourBitsOfWord(*word) : std::nullopt) parameters.ColourBits = *bits;
    // Only when neither the record, "3" nor "bpp" set a depth does the default of 32 apply.
    if (parameters.ColourBits == 0) parameters.ColourBits = kDefaultColourBits;
}

}  // namespace

std::optional<ScreenSize> ScreenSizeOfCode(int code) {
    if (code < 1 || code > static_cast<int>(kScreenSizes.size())) return std::nullopt;
    return kScreenSizes[static_cast<size_t>(code - 1)];
}

bool FullscreenWordSaysYes(std::string_view value) {
    // The no-words are checked first, so "o", a leading part of both "off" and "on", says no, and
    // so does the empty value.
    return !LeadingPartOfAny(value, kNoWords) && LeadingPartOfAny(value, kYesWords);
}

std::optional<int32_t> ColourBitsOfWord(std::string_view value) {
    if (StartsWithIgnoringCase("16", value)) return 16;
    if (StartsWithIgnoringCase("32", value)) return 32;
    return std::nullopt;
}

CursorChoice ChooseCursor(bool fullscreen, int protocol, const std::optional<std::string>& showCursor) {
    const bool hiddenByKey = showCursor && !showCursor->empty() &&
                             (showCursor->front() == kHideCursorByte || LeadingPartOfAny(*showCursor, kNoWords));
    if (!fullscreen && !hiddenByKey) return CursorChoice::Show;
    return protocol >= kFirstPlatform && protocol <= kLastPlatform ? CursorChoice::Hide : CursorChoice::Leave;
}

MergedCreation MergeCreationParameters(const EngineCreationParameters& record, SettingsStore& settings) {
    MergedCreation merged;
    merged.parameters = record;
    // These two switches are cleared whatever the record asked.
    merged.parameters.ShowVideoLine = false;
    merged.parameters.Spare1 = false;
    ApplyDriverAndSize(merged, settings);
    ApplyFullscreen(merged.parameters, settings);
    ApplyColourBits(merged.parameters, settings);
    return merged;
}

}  // namespace tavn
