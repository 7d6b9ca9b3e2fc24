// wyndale-hostsim: a host platform for the game on this machine. See SimulatorOptions::Usage.

#include "Simulator.h"
#include "SimulatorOptions.h"

#include <cstdio>

// Exits 2 with the usage text on bad options, 0 after printing help, 1 when Start fails, and
// otherwise with whatever Run returns; Run is reached only after a successful Start.
int main(int argc, char** argv) {
    std::string error;
    const auto options = hostsim::SimulatorOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "wyndale-hostsim: %s\n\n%s", error.c_str(), hostsim::SimulatorOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(hostsim::SimulatorOptions::Usage(), stdout);
        return 0;
    }
    hostsim::Simulator simulator(*options);
    if (!simulator.Start(error)) {
        std::fprintf(stderr, "wyndale-hostsim: %s\n", error.c_str());
        return 1;
    }
    return simulator.Run();
}
