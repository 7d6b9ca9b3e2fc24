// wyndale-journal: prints a terminal's Journal.dat for the operator: the period number, the version
// of the program that wrote it, and every counter with its total and sub-counters. It reads the
// file with the engine's own parser and expects the check text of this terminal build.
//
//   wyndale-journal PATH

#include "persist/Journal.h"
#include "persist/TerminalBuild.h"
#include "sys/FileIo.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitSuccess = 0;     // the journal was printed whole
constexpr int kExitBadFile = 1;     // missing, foreign or cut short
constexpr int kExitBadUsage = 2;    // the arguments are wrong
constexpr size_t kSubIndent = 4;    // sub-counter rows stand this far in
constexpr size_t kColumnGap = 2;    // least space between a name and its number

constexpr const char* kUsage =
    "usage: wyndale-journal PATH\n"
    "Prints the counters of a Journal.dat written by this terminal build.\n"
    "  --help  print this help\n"
    "Exit status: 0 printed, 1 the file is missing, not a journal of this terminal or cut short,\n"
    "2 bad usage.\n";

struct Options {
    std::string path;  // the journal to print
};

struct Row {
    std::string name;    // counter name, or indented sub-counter name
    std::string number;  // the value, grouped in thousands; "-" for a counter with no entries
};

// The options, or nothing after printing why the arguments are wrong (or the help).
std::optional<Options> ParseArguments(int argc, char** argv, int& exitCode) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            exitCode = kExitSuccess;
            return std::nullopt;
        }
        if (argument.starts_with("-") || !options.path.empty()) {
            std::fprintf(stderr, "wyndale-journal: unexpected argument '%s'\n%s", argv[i], kUsage);
            exitCode = kExitBadUsage;
            return std::nullopt;
        }
        options.path = argument;
    }
    if (options.path.empty()) {
        std::fputs(kUsage, stderr);
        exitCode = kExitBadUsage;
        return std::nullopt;
    }
    return options;
}

std::vector<Row> TableRows(const std::vector<tavn::JournalCounter>& counters) {
    std::vector<Row> rows;
    for (const tavn::JournalCounter& counter : counters) {
        if (counter.entries.empty()) {
            rows.push_back({tavn::PrintableText(counter.name), "-"});
            continue;
        }
        for (const tavn::JournalEntry& entry : counter.entries) {
            const bool total = entry.name.empty();
            rows.push_back({total ? tavn::PrintableText(counter.name) : std::string(kSubIndent, ' ') + tavn::PrintableText(entry.name),
                            tavn::FormatThousands(entry.value)});
        }
    }
    return rows;
}

void PrintTable(const std::vector<Row>& rows) {
    size_t nameWidth = 0;
    size_t numberWidth = 0;
    for (const Row& row : rows) {
        nameWidth = std::max(nameWidth, row.name.size());
        numberWidth = std::max(numberWidth, row.number.size());
    }
    for (const Row& row : rows) {
        std::printf("%-*s%*s\n", static_cast<int>(nameWidth + kColumnGap), row.name.c_str(),
                    static_cast<int>(numberWidth), row.number.c_str());
    }
}

int PrintJournal(const Options& options) {
    const auto bytes = tavn::sys::ReadFileBytes(options.path);
    if (!bytes) {
        std::fprintf(stderr, "wyndale-journal: cannot read %s\n", options.path.c_str());
        return kExitBadFile;
    }
    const auto contents = tavn::ParseJournalFile(*bytes, tavn::TerminalBuild::JournalCheckText());
    if (!contents) {
        std::fprintf(stderr, "wyndale-journal: %s is not a journal of this terminal, or its header is damaged\n",
                     options.path.c_str());
        return kExitBadFile;
    }
    std::printf("Period number: %d\n", contents->periodNumber);
    std::printf("Version: %s\n\n", tavn::PrintableText(contents->versionText).c_str());
    PrintTable(TableRows(contents->counters));
    if (!contents->complete) {
        std::fprintf(stderr, "wyndale-journal: %s is cut short or damaged; only the counters above were read\n",
                     options.path.c_str());
        return kExitBadFile;
    }
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = kExitSuccess;
    const auto options = ParseArguments(argc, argv, exitCode);
    if (!options) return exitCode;
    return PrintJournal(*options);
}
