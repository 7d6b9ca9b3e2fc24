/*
 * Hands out the terminal build's generated data: the built-in block as it stands, its markers and
 * key as plain strings, and the archive password and journal check text unscrambled with that key
 * on every call.
 */
#include "persist/TerminalBuild.h"

#include "base/Scrambler.h"
#include "persist/TerminalBuildData.h"

namespace tavn::TerminalBuild {
namespace {

std::string Text(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Unscrambles a copy in place, starting from key position 0, so the generated bytes themselves
// stay unchanged.
std::string Unscrambled(std::span<const uint8_t> scrambled) {
    std::string text = Text(scrambled);
    size_t position = 0;
    Unscramble(std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()), terminal_build_data::kScrambleKey,
               position);
    return text;
}

}  // namespace

std::span<const uint8_t> BuiltInBlock() { return terminal_build_data::kBuiltInBlock; }

BuiltInBlockFormat BlockFormat() {
    return {Text(terminal_build_data::kStartMarker), Text(terminal_build_data::kEndMarker),
            Text(terminal_build_data::kScrambleKey)};
}

std::string ArchivePassword() { return Unscrambled(terminal_build_data::kArchivePassword); }

std::string JournalCheckText() { return Unscrambled(terminal_build_data::kJournalCheckText); }

}  // namespace tavn::TerminalBuild
