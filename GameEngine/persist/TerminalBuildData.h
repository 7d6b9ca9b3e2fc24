// The terminal build's data as the build generates it from config/terminal.conf (the generated
// source defines these). Read it through TerminalBuild, which unscrambles the secrets.
#pragma once

#include <cstdint>
#include <span>

namespace tavn::terminal_build_data {

extern const std::span<const uint8_t> kBuiltInBlock;       // the built-in entries block
extern const std::span<const uint8_t> kStartMarker;        // the block's start marker
extern const std::span<const uint8_t> kEndMarker;          // the block's end marker
extern const std::span<const uint8_t> kScrambleKey;        // the block's scrambling key
extern const std::span<const uint8_t> kArchivePassword;    // scrambled with the key from position 0
extern const std::span<const uint8_t> kJournalCheckText;   // scrambled with the key from position 0

}  // namespace tavn::terminal_build_data
