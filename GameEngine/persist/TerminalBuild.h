// What the terminal build compiles into the program: the built-in entries block with its format,
// the media archives' password and the journal's check text.
#pragma once

#include "persist/BuiltInEntries.h"

#include <cstdint>
#include <span>
#include <string>

namespace tavn::TerminalBuild {

std::span<const uint8_t> BuiltInBlock();  // the scrambled block of built-in entries
BuiltInBlockFormat BlockFormat();         // its markers and scrambling key
std::string ArchivePassword();            // password of the media archives
std::string JournalCheckText();           // the check text heading Journal.dat

}  // namespace tavn::TerminalBuild
