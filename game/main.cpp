// Wyndale: the terminal's program. Reads its start options and runs the terminal's session.

#include "game/WyndaleProgram.h"

#include <cstdio>

namespace {

constexpr int kExitBadUsage = 2;

}  // namespace

int main(int argc, char** argv) {
    const auto options = wyndale::ParseProgramOptions(argc, argv);
    if (!options) {
        std::fputs(wyndale::ProgramUsage(), stderr);
        return kExitBadUsage;
    }
    if (options->help) {
        std::fputs(wyndale::ProgramUsage(), stdout);
        return 0;
    }
    return wyndale::RunWyndale(*options);
}
