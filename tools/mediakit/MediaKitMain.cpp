// wyndale-mediakit: makes the game's media archives from code and free Debian fonts.
//
//   wyndale-mediakit --config FILE --stage DIR --out DIR [--seed N] [--deals-per-file N]
//                    [--rare-minimum N] [--workers N]
//
// The build runs it to make build/run/data.fsp, data5.fsp and Sounds.fsp. The same seed always
// makes the same members.

#include "MediaKit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kExitSuccess = 0;   // the archives were made
constexpr int kExitFailure = 1;   // a step failed
constexpr int kExitBadUsage = 2;  // the arguments are wrong

constexpr const char* kUsage =
    "usage: wyndale-mediakit --config FILE --stage DIR --out DIR [OPTIONS]\n"
    "Makes the game's media archives data.fsp, data5.fsp and Sounds.fsp in the out folder.\n"
    "  --config FILE         the terminal configuration holding the archive password\n"
    "  --stage DIR           where the members are made before packing\n"
    "  --out DIR             where the archives are written\n"
    "  --seed N              seed of the deals and sounds (default 1)\n"
    "  --deals-per-file N    deals in each of the deck files 1 to 14 (default 200)\n"
    "  --rare-minimum N      deals at least in each of the deck files 15 to 19 (default 2)\n"
    "  --workers N           deck solver threads (default 2)\n";

// The number in the text, or false when it is not a whole non-negative number.
bool ParseNumber(const std::string& text, unsigned long long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18) return false;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

bool ParseArguments(int argc, char** argv, wyndale::mediakit::KitOptions& options) {
    for (int index = 1; index < argc; ++index) {
        const std::string name = argv[index];
        if (index + 1 >= argc) return false;
        const std::string value = argv[++index];
        unsigned long long number = 0;
        if (name == "--config") {
            options.configFile = value;
        } else if (name == "--stage") {
            options.stageFolder = value;
        } else if (name == "--out") {
            options.runFolder = value;
        } else if (!ParseNumber(value, number)) {
            return false;
        } else if (name == "--seed") {
            options.seed = number;
        } else if (name == "--deals-per-file" && number <= 100000) {
            options.dealsPerFile = static_cast<int>(number);
        } else if (name == "--rare-minimum" && number <= 1000) {
            options.rareMinimum = static_cast<int>(number);
        } else if (name == "--workers" && number >= 1 && number <= 8) {
            options.workers = static_cast<int>(number);
        } else {
            return false;
        }
    }
    return !options.configFile.empty() && !options.stageFolder.empty() && !options.runFolder.empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress lines show as they come, also in a pipe
    wyndale::mediakit::KitOptions options;
    if (!ParseArguments(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return kExitBadUsage;
    }
    return wyndale::mediakit::MediaKit(options).Run() ? kExitSuccess : kExitFailure;
}
