// wyndale-payout: plays many games headless with the game's rules and money steering and reports
// the realised payout to the operator. See --help.

#include "PayoutChart.h"
#include "PayoutReport.h"
#include "PayoutSimulator.h"
#include "game/GameSettingsDefinition.h"
#include "game/cards/ArchiveDeckSource.h"
#include "persist/TerminalBuild.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace wyndale;
using namespace wyndale::payout;

// Exit statuses as listed at the end of kUsage.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;
// With the default 100000 games, the progress line is rewritten every 500 games.
constexpr uint64_t kProgressSteps = 200;  // progress line updates over a run

constexpr const char* kUsage =
    "usage: wyndale-payout [OPTIONS]\n"
    "Plays whole games of Wyndale headless, with the game's own card rules, money rules and payout\n"
    "steering, and reports what the terminal pays out. Deals come from the game's deck archive.\n"
    "\n"
    "The run:\n"
    "  --games N             games to play (default 100000)\n"
    "  --price PENCE         price of play, 100 or 50 (default 100)\n"
    "  --payout PERCENT      configured payout percentage (default 30)\n"
    "  --main-balance P      starting \"Main\" balance in pence (default 0)\n"
    "  --cashpot-balance P   starting \"Cashpot\" balance in pence (default 0)\n"
    "  --golden-ticket       the platform runs the golden ticket game (a ticket may be won each game)\n"
    "  --seed N              seed of the game's and the player's draws (default 1); one seed, one run\n"
    "  --decks FILE          the deck archive (default data5.fsp beside this program)\n"
    "\n"
    "The player (a preset, then any setting changed):\n"
    "  --player NAME         expert: 0.8 s per touch, plays each deal's best line, takes 10 pounds;\n"
    "                        regular: 1.2 s, plays the longest run it sees, slips 5 %, touches a\n"
    "                        wrong card 2 %, takes 6 pounds; novice: 2.0 s, any legal play, wrong\n"
    "                        card 8 %, takes the first offer (default regular)\n"
    "  --touch-seconds S     mean seconds per touch\n"
    "  --touch-spread F      spread of the touch time, as a share of the mean (standard deviation)\n"
    "  --skill NAME          optimal (the deal's best line from the deck file), greedy (the longest\n"
    "                        run of plays in view) or random (any legal play or stock turn)\n"
    "  --slip P              chance (0..1) that a touch is a random legal move instead\n"
    "  --wrong-touch P       chance (0..1) that a touch lands on a card that cannot be played\n"
    "  --collect WHEN        first (take the first offer), top (always gamble on), or a prize in\n"
    "                        pence: take the first offer of at least that much\n"
    "\n"
    "Output:\n"
    "  --format NAME         table (default), csv or json, on standard output\n"
    "  --chart FILE          PNG chart of the running payout and the balances (default payout.png)\n"
    "  --no-chart            write no chart\n"
    "  --trace N             print game N event by event (deal, touches with their times, points,\n"
    "                        penalties, round ends, offers and payment) before the report\n"
    "  --help                print this help\n"
    "A progress line is shown on standard error when it is a terminal.\n"
    "Exit status: 0 done, 1 the decks or the chart could not be read or written, 2 bad usage.\n";

enum class Format { Table, Csv, Json };

// One run's settings, filled from the regular preset and then from the command line. An empty
// chart means no chart is written, and a traceGame of 0 traces nothing, because games are counted
// from 1.
struct Options {
    uint64_t games = 100000;
    SimulationOptions simulation;
    PlayerSettings player;
    std::string decks;
    Format format = Format::Table;
    std::string chart = "payout.png";
    uint64_t traceGame = 0;
};

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    // from_chars uses no locale and accepts neither leading spaces nor '+'. The whole text must be
    // consumed, so "12x" and "" fail, and so does an out-of-range value; for an unsigned Number, a
    // leading '-' fails too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A probability: the text must parse as a number within 0..1, both ends included.
bool ParseShare(std::string_view text, double& value) { return ParseNumber(text, value) && value >= 0 && value <= 1; }

// The two named policies are tried first; any other text must be a non-negative number, which is
// read straight into collectAt as the prize in pence.
bool ParseCollect(std::string_view text, PlayerSettings& player) {
    if (text == "first") {
        player.collect = CollectPolicy::First;
    } else if (text == "top") {
        player.collect = CollectPolicy::Top;
    } else if (ParseNumber(text, player.collectAt) && player.collectAt >= 0) {
        player.collect = CollectPolicy::AtPrize;
    } else {
        return false;
    }
    return true;
}

std::string DefaultDecks() {
    std::error_code error;
    // On Linux, /proc/self/exe links to the running program, so the default archive is looked for
    // beside it; when the link cannot be read, the current folder is used.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : program.parent_path()) / kDeckArchive;
}

// Applies one option with its value; false for a bad value.
bool Apply(Options& options, std::string_view name, std::string_view value) {
    SimulationOptions& run = options.simulation;
    PlayerSettings& player = options.player;
    // Each branch parses into its option and then checks the range, so --games 0, --price 75 and
    // --payout 101 all return false.
    if (name == "--games") return ParseNumber(value, options.games) && options.games > 0;
    if (name == "--price") return ParseNumber(value, run.priceOfPlay) && (run.priceOfPlay == 100 || run.priceOfPlay == 50);
    if (name == "--payout") return ParseNumber(value, run.payoutPercentage) && run.payoutPercentage >= 0 && run.payoutPercentage <= 100;
    if (name == "--main-balance") return ParseNumber(value, run.mainBalance);
    if (name == "--cashpot-balance") return ParseNumber(value, run.cashpotBalance);
    if (name == "--seed") return ParseNumber(value, run.seed);
    // The comma operator stores the text first and then returns whether it was non-empty, so
    // --decks "" is rejected.
    if (name == "--decks") return options.decks = value, !value.empty();
    if (name == "--player") return PresetPlayer(std::string(value), player);
    if (name == "--touch-seconds") return ParseNumber(value, player.touchSeconds) && player.touchSeconds > 0;
    if (name == "--touch-spread") return ParseNumber(value, player.touchSpread) && player.touchSpread >= 0;
    if (name == "--skill") return ParseSkill(std::string(value), player.skill);
    if (name == "--slip") return ParseShare(value, player.slip);
    if (name == "--wrong-touch") return ParseShare(value, player.wrongTouch);
    if (name == "--collect") return ParseCollect(value, player);
    if (name == "--chart") return options.chart = value, !value.empty();
    // 0 is refused because it means no trace.
    if (name == "--trace") return ParseNumber(value, options.traceGame) && options.traceGame > 0;
    if (name == "--format") {
        if (value == "table") options.format = Format::Table;
        else if (value == "csv") options.format = Format::Csv;
        else if (value == "json") options.format = Format::Json;
        else return false;
        return true;
    }
    // Any name not listed here, including a mistyped option, is bad usage.
    return false;
}

std::string Describe(const PlayerSettings& player) {
    char text[256];
    // snprintf cuts the description at 255 characters. For a prize policy, the temporary string
    // lives until the end of the full expression, so its c_str stays valid for the call.
    std::snprintf(text, sizeof text, "%s: %.2f s per touch (spread %.2f), %s, slip %.2f, wrong touch %.2f, collect %s",
                  player.name.c_str(), player.touchSeconds, player.touchSpread, SkillName(player.skill), player.slip,
                  player.wrongTouch,
                  player.collect == CollectPolicy::First ? "first offer"
                  : player.collect == CollectPolicy::Top ? "never (top of the ladder)"
                                                         : (std::to_string(player.collectAt) + "p or more").c_str());
    return text;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    // The regular preset is applied before any option, so settings given on the command line
    // change it. A --player option takes effect at its place in the order.
    PresetPlayer("regular", options.player);
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Ends the program at once with status 0, whatever options follow it.
        if (name == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(kExitSuccess);
        }
        // These two flags take no value. Every other option consumes the next argument, and a
        // final option with no value after it is bad usage.
        if (name == "--golden-ticket") {
            options.simulation.goldenTicket = true;
        } else if (name == "--no-chart") {
            options.chart.clear();
        } else if (i + 1 >= argc || !Apply(options, name, argv[i + 1])) {
            // Prints the offending option and its value, if there was one, followed by the full
            // usage.
            std::fprintf(stderr, "wyndale-payout: bad option or value: %s%s%s\n%s", argv[i], i + 1 < argc ? " " : "",
                         i + 1 < argc ? argv[i + 1] : "", kUsage);
            return std::nullopt;
        } else {
            // Steps over the value just applied.
            ++i;
        }
    }
    // The default is filled in only after all options are read, so --decks wins wherever it
    // appears on the line.
    if (options.decks.empty()) options.decks = DefaultDecks();
    return options;
}

void ShowProgress(uint64_t game, uint64_t games, const PayoutReport& report) {
    // The carriage return rewrites the same terminal line each time, and the trailing spaces cover
    // what is left of a longer earlier line.
    std::fprintf(stderr, "\r%llu / %llu games, payout %.2f %%   ", static_cast<unsigned long long>(game),
                 static_cast<unsigned long long>(games), report.PayoutPercent());
    // After the last game the line is ended, so later output starts on a fresh line.
    if (game == games) std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return kExitBadUsage;

    ArchiveDeckSource decks(options->decks, tavn::TerminalBuild::ArchivePassword());
    // Reading deck 1 serves as the check that the archive opens with the build's password; a null
    // here ends the run with status 1 before any game is played.
    if (decks.Deck(1) == nullptr) {
        std::fprintf(stderr, "wyndale-payout: cannot read the deck files of %s\n", options->decks.c_str());
        return kExitFailure;
    }
    PayoutSimulator simulator(options->simulation, options->player, decks);
    PayoutReport report({Describe(options->player), simulator.PriceOfPlay(), options->simulation.payoutPercentage,
                         options->simulation.seed},
                        options->games);
    // Progress is shown only when standard error is a terminal, so redirected error output gets no
    // carriage-return lines.
    const bool progress = ::isatty(STDERR_FILENO) != 0;
    // At least 1 so that short runs update after every game: 150 games gives 150 / 200 = 0, which
    // is raised to 1.
    const uint64_t progressEvery = std::max<uint64_t>(1, options->games / kProgressSteps);
    for (uint64_t game = 1; game <= options->games; ++game) {
        // Tracing is switched on for the chosen game only and off again for the next one, so at
        // most one game is printed, with its header line before its events.
        simulator.SetTrace(game == options->traceGame ? &std::cout : nullptr);
        if (game == options->traceGame) std::cout << "--- game " << game << " ---\n";
        // Each game's result is recorded together with the Main and Cashpot balances as they stand
        // after that game.
        report.Add(simulator.PlayGame(), simulator.Balance(kMainVariable), simulator.Balance(kCashpotVariable));
        // Also shown after the last game, so the final line reads games / games even when the
        // number of games is not a multiple of the step.
        if (progress && (game % progressEvery == 0 || game == options->games)) ShowProgress(game, options->games, report);
    }

    // The report goes to standard output before the chart is written, so if the chart fails, the
    // report is still printed and only the exit status shows the failure.
    switch (options->format) {
        case Format::Table: report.WriteTable(std::cout); break;
        case Format::Csv: report.WriteCsv(std::cout); break;
        case Format::Json: report.WriteJson(std::cout); break;
    }
    // An empty chart name, set by --no-chart, skips the chart.
    if (!options->chart.empty() && !WritePayoutChart(options->chart, report, options->simulation.payoutPercentage)) {
        std::fprintf(stderr, "wyndale-payout: cannot write the chart %s\n", options->chart.c_str());
        return kExitFailure;
    }
    return kExitSuccess;
}
