// The program's memory over many games: starts the built `wyndale` in a fresh run folder on the
// display (no host platform: a touch on the credit display puts the price of play on the credit),
// buys and plays games by touches along each deal's best line as the recall record shows it,
// collects every prize offered, and reads the program's resident memory in attract mode before the
// first game and after each one. A terminal runs for weeks: the memory must not grow from game to
// game. Takes about a minute a game, so it is built with the tests but never run by CTest:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/benchmarks/wyndale-memory-soak [--games 50]
//
// Prints a line per game and the growth per game; exit status 1 when the run did not get through.

#include "game/GameMain.h"
#include "game/cards/ArchiveDeckSource.h"
#include "game/recall/RecallReader.h"
#include "support/FrontEndPoints.h"
#include "support/GuidedPlayer.h"
#include "support/TerminalPlayer.h"
#include "support/TestFolder.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tavn::test::TerminalPlayer;
using wyndale::RecalledGame;
using wyndale::test::GuidedPlayer;
using wyndale::test::kCreditAmountPoint;
using wyndale::test::kPlayDrumFace;
using wyndale::test::ShowsOnePound;

constexpr int kDefaultGames = 50;
constexpr auto kWindowWait = 60s;
constexpr auto kFrontEndWait = 120s;  // the game's end, the high-score screens' time-outs, the camera's return
constexpr auto kCreditAnswer = 2s;    // a touch on the credit display shows on it
constexpr auto kSettle = 3s;          // the front-end's fades and camera move are over
constexpr auto kGameLimit = 10min;    // a game played along the best lines ends well within this
constexpr auto kRoundLimit = 120s;    // 75 ticks of at most 1 s, the bonus count
constexpr int kBuyingTouches = 10;

// The resident memory of the process in KiB (VmRSS); none when it cannot be read.
std::optional<long> ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("VmRSS:")) continue;
        std::string_view digits(line);
        digits.remove_prefix(digits.find_first_not_of(" \t", 6));
        long kib = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), kib).ec == std::errc{}) return kib;
    }
    return std::nullopt;
}

// Touches the credit display until it shows the price of play: the front-end is back and settled.
bool PayIntoCredit(TerminalPlayer& terminal) {
    return tavn::test::WaitUntil(
        [&] {
            if (!terminal.Running()) return true;
            terminal.Touch(kCreditAmountPoint.x, kCreditAmountPoint.y);
            return tavn::test::WaitUntil([&] { return ShowsOnePound(terminal); }, kCreditAnswer);
        },
        kFrontEndWait) &&
           terminal.Running();
}

uint64_t NewestGameNumber(const GuidedPlayer& guide) {
    const std::optional<RecalledGame> game = guide.Game();
    return game ? game->number : 0;
}

// Touches the play drum until a new game is on the record.
bool BuyGame(GuidedPlayer& guide, uint64_t previousGame) {
    for (int touch = 0; touch < kBuyingTouches; ++touch) {
        guide.Terminal().Touch(kPlayDrumFace.x, kPlayDrumFace.y);
        if (tavn::test::WaitUntil([&] { return NewestGameNumber(guide) > previousGame; }, 1500ms)) return true;
    }
    return false;
}

// Plays the current game to its end: each deal taken and its best line played, each prize
// collected. Whether the game's end is on the record in time.
bool PlayToTheEnd(GuidedPlayer& guide) {
    const auto deadline = std::chrono::steady_clock::now() + kGameLimit;
    while (std::chrono::steady_clock::now() < deadline && guide.Terminal().Running()) {
        const std::optional<RecalledGame> game = guide.Game();
        if (game && game->ended) return true;
        if (game && !game->records.empty() && game->records.back().event == wyndale::recall_event::kPrizeOffer) {
            guide.AnswerPrize(true);
        } else if (guide.WaitForOpenDeal(1s) && guide.AnswerDeal(true)) {
            const size_t from = guide.RecordCount();
            if (const auto moves = wyndale::test::ReadLine(guide.CurrentDeal()->bestLine)) guide.Play(*moves);
            guide.WaitForEvent(wyndale::recall_event::kRoundEnd, from, kRoundLimit);
        }
    }
    return false;
}

// The growth per game of the least-squares line through the samples (KiB per game).
double GrowthPerGame(const std::vector<long>& samples) {
    const double count = static_cast<double>(samples.size());
    double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
    for (size_t game = 0; game < samples.size(); ++game) {
        const double x = static_cast<double>(game);
        const double y = static_cast<double>(samples[game]);
        sumX += x;
        sumY += y;
        sumXY += x * y;
        sumXX += x * x;
    }
    const double denominator = count * sumXX - sumX * sumX;
    return denominator == 0 ? 0 : (count * sumXY - sumX * sumY) / denominator;
}

std::optional<int> ReadGames(int argc, char** argv) {
    if (argc == 1) return kDefaultGames;
    int games = 0;
    const std::string_view value = argc == 3 && std::string_view(argv[1]) == "--games" ? argv[2] : "";
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), games);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || games < 2) return std::nullopt;
    return games;
}

int Fail(const char* what) {
    std::fprintf(stderr, "wyndale-memory-soak: %s\n", what);
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<int> games = ReadGames(argc, argv);
    if (!games) {
        std::fputs("usage: wyndale-memory-soak [--games N]   (N at least 2, default 50)\n", stderr);
        return 2;
    }
    if (std::getenv("DISPLAY") == nullptr) return Fail("needs a display (run it under xvfb-run)");

    tavn::test::TestFolder folder;
    folder.LinkRunFiles({wyndale::kFirstArchive, "Sounds.fsp", wyndale::kDeckArchive});
    TerminalPlayer terminal("wyndale");
    if (!terminal.WaitForWindow(kWindowWait)) return Fail("no window");
    GuidedPlayer guide(terminal);

    std::vector<long> afterGames;  // attract mode after each game, KiB
    for (int game = 0; game <= *games; ++game) {
        if (!PayIntoCredit(terminal)) return Fail("the front-end did not come back");
        std::this_thread::sleep_for(kSettle);
        const std::optional<long> resident = ResidentKiB(terminal.Pid());
        if (!resident) return Fail("cannot read the program's memory");
        std::printf("%s %2d: %ld KiB\n", game == 0 ? "attract mode before the first game" : "attract mode after game",
                    game, *resident);
        std::fflush(stdout);
        if (game > 0) afterGames.push_back(*resident);
        if (game == *games) break;
        if (!BuyGame(guide, NewestGameNumber(guide))) return Fail("the play drum took no stake");
        if (!PlayToTheEnd(guide)) return Fail("a game did not end");
    }
    terminal.CloseWindow();
    const std::optional<int> exit = terminal.WaitForExit(30s);

    std::printf("growth from game 1 to game %d: %ld KiB, %.1f KiB per game (least squares over the games: %.1f)\n",
                *games, afterGames.back() - afterGames.front(),
                static_cast<double>(afterGames.back() - afterGames.front()) / (*games - 1), GrowthPerGame(afterGames));
    if (exit != 0) return Fail("the program did not end cleanly");
    return EXIT_SUCCESS;
}
