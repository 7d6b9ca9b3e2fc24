// The terminal as a player meets it: the shipped program with the build's media in a fresh run
// folder, on the test's display, touched through its window, beside the host simulator.

#include "game/GameMain.h"
#include "game/cards/ArchiveDeckSource.h"
#include "game/highscores/DrumKeyboard.h"
#include "game/recall/RecallReader.h"
#include "persist/HighScoreTable.h"
#include "persist/Journal.h"
#include "persist/TerminalBuild.h"
#include "base/SystemServices.h"
#include "game/GameSettingsDefinition.h"
#include "persist/GameSettingsFile.h"
#include "platform/HostSimulator.h"
#include "support/GuidedPlayer.h"
#include "support/TerminalPlayer.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

namespace tavn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Where the camp's first view shows the play drum's face on the 800 by 600 screen.
constexpr int kPlayDrumX = 545, kPlayDrumY = 445;
// A point of the credit amount that the "1" of "\u00a31.00" covers in the amount's orange and that
// "\u00a30.00" leaves dark; the credit display stands left of its design column, as far as its
// caption needs to keep whole on the screen.
constexpr int kCreditX = 673, kCreditY = 105;

constexpr float kUnderPaid = -5000;  // a "Main" balance this low plays the easiest level
constexpr auto kWindowWait = 30s;  // the window opens once every archive is loaded
constexpr int kBuyingTouches = 5;
constexpr auto kKeyPause = 800ms;      // a key's press, sound and flying letter are over
constexpr auto kIntoNameEntry = 4s;    // from the game's end to the keys standing before the camera
constexpr auto kSettle = 3s;       // the camera's first move and the displays' fades are over

// The stakes the host took, as its ledger shows the requests.
int StakeRequests(const test::HostSimulator& host) {
    const auto requests = host.Requests();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
        return request.starts_with("XUSE") || request.starts_with("CUSE");
    }));
}

// A run folder holding the build's media archives, as a terminal's folder does.
class TerminalSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        // The program unloads the OpenGL driver as its window goes, and the blocks the driver kept
        // are then reported at exit with stacks no suppression can name; the program's own leaks
        // are checked by the windowed tests of its screens, which keep the driver loaded.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        savedSanitizer = sanitizer != nullptr ? std::optional<std::string>(sanitizer) : std::nullopt;
        ::setenv("ASAN_OPTIONS", (savedSanitizer.value_or("") + ":detect_leaks=0").c_str(), 1);
        folder.LinkRunFiles({wyndale::kFirstArchive, "Sounds.fsp", wyndale::kDeckArchive});
    }

    void TearDown() override {
        player.reset();
        if (savedSanitizer) ::setenv("ASAN_OPTIONS", savedSanitizer->c_str(), 1);
        else ::unsetenv("ASAN_OPTIONS");
    }

    // Writes the operator's platform key and starts the program; its window is up and settled.
    void Start(const char* platformKey) {
        if (*platformKey != '\0') {
            test::WriteText("User.ini", std::string("[PlatformCommunicationProtocols]=[") + platformKey + "]\n");
        }
        player.emplace("wyndale");
        ASSERT_TRUE(player->WaitForWindow(kWindowWait)) << test::ReadText("program.err");
        std::this_thread::sleep_for(kSettle);
    }

    // The terminal's "Main" payout balance, which decides the game's level.
    static void SetMainBalance(float balance) {
        fs::create_directories("variable");
        SystemServices services;
        services.SetVariablePath("variable");
        GameSettingsFile settings(services, wyndale::MakeGameSettingsDefinition({}));
        settings.SetBalance(wyndale::kMainVariable, balance);
        ASSERT_TRUE(settings.Save());
    }

    // Touches the play drum until the host has taken its stake for the game: touches are ignored
    // while the camera still moves. Whether the host counts stakesAfter stakes in time.
    bool BuyGame(const test::HostSimulator& host, int stakesAfter) {
        for (int touch = 0; touch < kBuyingTouches; ++touch) {
            player->Touch(kPlayDrumX, kPlayDrumY);
            if (test::WaitUntil([&] { return StakeRequests(host) == stakesAfter; }, 1500ms)) return true;
        }
        return false;
    }

    // Takes the deals and plays their best lines through two rounds, then collects the prize; the
    // payment's record, or none when the game went otherwise.
    static std::optional<wyndale::RecallRecord> PlayForTheFirstPrize(wyndale::test::GuidedPlayer& guide) {
        if (!guide.WaitForOpenDeal(60s)) return std::nullopt;
        for (int round = 1; round <= 2; ++round) {
            if (!guide.AnswerDeal(true)) return std::nullopt;
            const auto moves = wyndale::test::ReadLine(guide.CurrentDeal()->bestLine);
            const size_t from = guide.RecordCount();
            if (!moves || guide.Play(*moves) != moves->size()) return std::nullopt;
            if (!guide.WaitForEvent(wyndale::recall_event::kRoundEnd, from, 120s)) return std::nullopt;
        }
        if (!guide.AnswerPrize(true)) return std::nullopt;
        return guide.WaitForEvent(wyndale::recall_event::kPaid, 0, 10s);
    }

    // Types the name on the drum keys of the name entry and touches enter.
    void TypeName(std::string_view name) const {
        for (const char letter : name) TouchKey(letter - 'A');
        TouchKey(wyndale::kEnterKey);
    }
    void TouchKey(int key) const {
        const wyndale::DrumKeyPlacement place = wyndale::PlaceDrumKey(key, {});
        player->Touch(place.labelX, place.labelY);
        std::this_thread::sleep_for(kKeyPause);
    }

    // The credit display shows one pound.
    bool ShowsOnePound() const {
        const auto colour = player->Pixel(kCreditX, kCreditY);
        return colour && (*colour >> 16) >= 0xC0;
    }

    // Ends the program as the window manager's close button does; its exit status.
    std::optional<int> Close() {
        player->CloseWindow();
        return player->WaitForExit(20s);
    }

    // A counter's total in the journal the run left behind.
    static int32_t JournalTotal(const std::string& counter) {
        SystemServices services;
        services.SetVariablePath("variable");
        Journal journal(services, TerminalBuild::JournalCheckText());
        EXPECT_TRUE(journal.Load());
        const auto* entries = journal.Read(counter);
        return entries != nullptr && !entries->empty() ? entries->front().value : 0;
    }

    static void ExpectEveryFileSaved() {
        for (const char* file : {"variable/Journal.dat", "variable/GameSettings.dat", "variable/Save.dat",
                                 "variable/HighScores.dat"}) {
            EXPECT_TRUE(fs::exists(file)) << file;
        }
        EXPECT_FALSE(fs::exists("variable/output/executing"));
        EXPECT_FALSE(fs::exists("variable/output/error.txt")) << test::ReadText("variable/output/error.txt");
    }

    test::TestFolder folder;
    std::optional<test::TerminalPlayer> player;
    std::optional<std::string> savedSanitizer;  // the test process's own sanitizer options
};

TEST_F(TerminalSession, LeftIdleTheTerminalPressesTheMenuDrumAndEndsCleanly) {
    Start("");
    EXPECT_EQ(player->WaitForExit(60s), 0) << test::ReadText("program.err");
    ExpectEveryFileSaved();
    EXPECT_EQ(JournalTotal("Game Exits"), 1);
}

TEST_F(TerminalSession, NotAffordableATouchOnThePlayDrumTakesNothing) {
    test::HostSimulator host({"--protocol", "open", "--extended", "--credit", "50"});
    ASSERT_TRUE(host.Ready());
    Start("open");
    player->Touch(kPlayDrumX, kPlayDrumY);
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(player->Running()) << "no game started";
    EXPECT_EQ(Close(), 0) << test::ReadText("program.err");
    EXPECT_EQ(StakeRequests(host), 0);
    EXPECT_EQ(host.Command("status"), "ok credit=50 bank=0");
}

// The open host's coins show on the credit display, the play drum takes the price once, the best
// lines of the dealt deals win the first prize, and the host banks exactly what the terminal paid.
TEST_F(TerminalSession, AtTheOpenHostCoinsPayForAGameWhosePrizeTheHostBanks) {
    SetMainBalance(kUnderPaid);
    test::HostSimulator host({"--protocol", "open", "--extended", "--golden-ticket", "1"});
    ASSERT_TRUE(host.Ready());
    Start("open");
    ASSERT_EQ(host.Command("coin 100"), "ok");
    ASSERT_TRUE(test::WaitUntil([&] { return ShowsOnePound(); }, 5s)) << "the credit display shows the coins";
    ASSERT_TRUE(BuyGame(host, 1));
    EXPECT_EQ(host.Command("status"), "ok credit=0 bank=0");

    wyndale::test::GuidedPlayer guide(*player);
    const auto paid = PlayForTheFirstPrize(guide);
    ASSERT_TRUE(paid);
    const int64_t prize = paid->Number("amount").value_or(0);
    EXPECT_GT(prize, 0);
    const std::string banked = "ok credit=0 bank=" + std::to_string(prize);
    EXPECT_TRUE(test::WaitUntil([&] { return host.Command("status") == banked; }, 20s)) << host.Command("status");
    ASSERT_TRUE(guide.WaitForEvent(wyndale::recall_event::kEnd, 0, 20s));

    EXPECT_EQ(Close(), 0) << test::ReadText("program.err");
    EXPECT_EQ(host.Command("status"), banked);
    EXPECT_EQ(StakeRequests(host), 1);
    EXPECT_EQ(JournalTotal("Total Cash Won"), prize);
    EXPECT_EQ(guide.Game()->paid, prize);
}

// A score that makes the table asks for a name on the drum keys; the table keeps the name typed,
// and one the operator's list of words rejects as "Unknown".
TEST_F(TerminalSession, AHighScoreTakesTheNameTypedOnTheDrumKeys) {
    SetMainBalance(kUnderPaid);
    test::WriteText("AdditionalSwearList.txt", "BADGER\n");
    test::HostSimulator host({"--protocol", "open", "--extended"});
    ASSERT_TRUE(host.Ready());
    Start("open");
    wyndale::test::GuidedPlayer guide(*player);
    const struct {
        const char* typed;
        const char* stored;
    } names[] = {{"ANNA", "ANNA"}, {"BADGER", "Unknown"}};
    std::vector<std::pair<std::string, int32_t>> expected;
    for (const auto& name : names) {
        SCOPED_TRACE(name.typed);
        ASSERT_EQ(host.Command("coin 100"), "ok");
        ASSERT_TRUE(test::WaitUntil([&] { return ShowsOnePound(); }, 10s));
        ASSERT_TRUE(BuyGame(host, static_cast<int>(expected.size()) + 1));
        ASSERT_TRUE(PlayForTheFirstPrize(guide));
        const auto end = guide.WaitForEvent(wyndale::recall_event::kEnd, 0, 20s);
        ASSERT_TRUE(end);
        std::this_thread::sleep_for(kIntoNameEntry);
        TypeName(name.typed);
        expected.emplace_back(name.stored, static_cast<int32_t>(end->Number("score").value_or(-1)));
        std::this_thread::sleep_for(kSettle);
    }
    EXPECT_EQ(Close(), 0) << test::ReadText("program.err");

    SystemServices services;
    services.SetVariablePath("variable");
    HighScoreTable table(services);
    ASSERT_TRUE(table.Load());
    std::vector<std::pair<std::string, int32_t>> kept;
    for (int position = 0; const HighScoreEntry* entry = table.EntryAt(position); ++position) {
        kept.emplace_back(entry->name, entry->score);
    }
    for (const auto& entry : expected) {
        EXPECT_NE(std::find(kept.begin(), kept.end(), entry), kept.end()) << ::testing::PrintToString(kept);
    }
}

// Power cuts at random moments of a game: the next start loads every file, each stake was taken
// once and the record shows every interrupted game.
TEST_F(TerminalSession, APowerCutInTheMiddleOfAGameLosesNothing) {
    test::HostSimulator host({"--protocol", "open", "--extended"});
    ASSERT_TRUE(host.Ready());
    std::mt19937 random(std::random_device{}());
    constexpr int kCuts = 3;
    for (int cut = 1; cut <= kCuts; ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(host.Command("coin 100"), "ok");
        Start("open");
        ASSERT_TRUE(test::WaitUntil([&] { return ShowsOnePound(); }, 5s));
        ASSERT_TRUE(BuyGame(host, cut));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(0, 15'000)(random)));
        player->Signal(SIGKILL);
        ASSERT_TRUE(player->WaitForExit(5s));
    }
    Start("open");
    EXPECT_EQ(Close(), 0) << test::ReadText("program.err");
    EXPECT_EQ(StakeRequests(host), kCuts);
    EXPECT_EQ(host.Command("status"), "ok credit=0 bank=0");
    ExpectEveryFileSaved();
    std::string error;
    const auto recall = wyndale::ReadGameRecall("variable", kCuts + 1, &error);
    ASSERT_TRUE(recall) << error;
    ASSERT_EQ(recall->games.size(), static_cast<size_t>(kCuts));
    for (const wyndale::RecalledGame& game : recall->games) {
        EXPECT_TRUE(game.started);
        EXPECT_FALSE(game.ended);
        EXPECT_EQ(game.priceOfPlay, 100);
    }
}

}  // namespace
}  // namespace tavn
