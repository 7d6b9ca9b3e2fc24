// The program as a terminal or a person starts it: its start options, and the run that builds the
// game's lasting objects around the engine main routine.
#pragma once

#include "game/WyndaleScreens.h"

#include <optional>

namespace wyndale {

struct ProgramOptions {
    SessionMode mode = SessionMode::Terminal;
    bool help = false;  // print the usage and do nothing else
};

// The options of the command line; none when they are not understood.
std::optional<ProgramOptions> ParseProgramOptions(int argc, const char* const* argv);

// What --help prints.
const char* ProgramUsage();

// Runs the terminal's session (or the one game); the process's exit status.
int RunWyndale(const ProgramOptions& options);

}  // namespace wyndale
