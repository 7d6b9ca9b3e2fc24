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
#include "support/FrontEndPoints.h"
#include "support/GuidedPlayer.h"
#include "support/TerminalPlayer.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

namespace tavn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr float kUnderPaid = -5000;  // a "Main" balance this low plays the easiest level
constexpr int32_t kPriceOfPlay = 100;
// Per 100 pence staked, the "Main" balance falls by 24 pence and the "Cashpot" balance by 6.
constexpr float kMainChargePerPound = 24, kCashpotChargePerPound = 6;
constexpr int32_t kCashpotPrize = 2500;
constexpr int kMiddlePeak = 1;  // the middle tower's top card: played, it wins the golden ticket
constexpr int kMostRejectedDeals = 10;
constexpr auto kWindowWait = 30s;  // the window opens once every archive is loaded
constexpr int kBuyingTouches = 5;
constexpr auto kKeyPause = 800ms;      // a key's press, sound and flying letter are over
constexpr auto kIntoNameEntry = 4s;    // from the game's end to the keys standing before the camera
constexpr auto kSettle = 3s;       // the camera's first move and the displays' fades are over

// The stakes the game asked the host for, as its ledger shows the requests of every protocol.
int StakeRequests(const test::HostSimulator& host) {
    const auto requests = host.Requests();
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
        return std::ranges::any_of(std::initializer_list<std::string_view>{"XUSE", "CUSE", "USEC|", "USE_CREDIT",
                                                                            "WGPUseCredit"},
                                   [&](std::string_view word) { return request.starts_with(word); });
    }));
}

// The extended payments the game sent the open host ("XWIN,200,0,0,0,1\r\n": amount, extras).
std::vector<std::string> Payments(const test::HostSimulator& host) {
    std::vector<std::string> payments;
    for (const std::string& request : host.Requests()) {
        if (request.starts_with("XWIN,")) payments.push_back(request);
    }
    return payments;
}

// The golden tickets the open host banked: the last extra of each payment.
int BankedTickets(const test::HostSimulator& host) {
    int tickets = 0;
    for (const std::string& payment : Payments(host)) tickets += std::atoi(payment.c_str() + payment.rfind(',') + 1);
    return tickets;
}

// The money the host's ledger moved: pence taken from the credit as stakes, and pence banked.
struct HostMoney {
    int64_t staked = 0;
    int64_t banked = 0;
};
HostMoney LedgerMoney(const test::HostSimulator& host) {
    HostMoney money;
    for (const std::string& line : host.LedgerLines()) {
        char account[8] = {};
        long long before = 0, after = 0;
        if (std::sscanf(line.c_str(), "%7s %lld -> %lld", account, &before, &after) != 3) continue;
        if (std::string_view(account) == "credit" && after < before) money.staked += before - after;
        if (std::string_view(account) == "bank") money.banked += after - before;
    }
    return money;
}

// The payout balances of the game settings file.
struct Balances {
    float main = 0;
    float cashpot = 0;
};
constexpr Balances kArmedBalances{kUnderPaid, -10'000};  // a cashpot short enough to stay on after a hit

// A run folder holding the build's media archives, as a terminal's folder does.
class TerminalSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        folder.LinkRunFiles({wyndale::kFirstArchive, "Sounds.fsp", wyndale::kDeckArchive});
    }

    void TearDown() override {
        player.reset();
        for (auto saved = savedEnvironment.rbegin(); saved != savedEnvironment.rend(); ++saved) {
            if (saved->second) ::setenv(saved->first.c_str(), saved->second->c_str(), 1);
            else ::unsetenv(saved->first.c_str());
        }
    }

    // Sets a variable of the environment the program starts with, until the test ends.
    void SetEnvironment(const std::string& name, const std::string& value) {
        const char* before = std::getenv(name.c_str());
        savedEnvironment.emplace_back(name, before != nullptr ? std::optional<std::string>(before) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    // Writes the operator's platform key and starts the program (of the run folder, or a test
    // terminal's build); its window is up and settled.
    void Start(const char* platformKey, const std::string& program = "wyndale") {
        if (*platformKey != '\0') {
            test::WriteText("User.ini", std::string("[PlatformCommunicationProtocols]=[") + platformKey + "]\n");
        }
        player.emplace(program);
        ASSERT_TRUE(player->WaitForWindow(kWindowWait)) << test::ReadText("program.err");
        std::this_thread::sleep_for(kSettle);
    }

    // A program made from a test terminal configuration whose platform protocol is built in.
    static std::string TestTerminal(const char* program) { return std::string(WYNDALE_TEST_TERMINAL_DIR) + "/" + program; }

    // The terminal's payout balances ("Main" decides the game's level).
    static void SetBalances(Balances balances) {
        fs::create_directories("variable");
        SystemServices services;
        services.SetVariablePath("variable");
        GameSettingsFile settings(services, wyndale::MakeGameSettingsDefinition({}));
        settings.SetBalance(wyndale::kMainVariable, balances.main);
        settings.SetBalance(wyndale::kCashpotVariable, balances.cashpot);
        ASSERT_TRUE(settings.Save());
    }
    static Balances SavedBalances() {
        SystemServices services;
        services.SetVariablePath("variable");
        GameSettingsFile settings(services, wyndale::MakeGameSettingsDefinition({}));
        EXPECT_TRUE(settings.Load());
        return {settings.Balance(wyndale::kMainVariable), settings.Balance(wyndale::kCashpotVariable)};
    }

    // Save.dat of a terminal whose cashpot has fallen to a single point: the first card played
    // reaches it.
    static void ArmCashpot() {
        fs::create_directories("variable");
        SystemServices services;
        services.SetVariablePath("variable");
        services.Saved().cashpotPrize = kCashpotPrize;
        services.Saved().cashpotValue = 1;
        services.Saved().cashpotFalling = 0;
        services.WriteSaveData();
    }

    // Touches the play drum until the host has taken its stake for the game: touches are ignored
    // while the camera still moves. Whether the host counts stakesAfter stakes in time.
    bool BuyGame(const test::HostSimulator& host, int stakesAfter) {
        for (int touch = 0; touch < kBuyingTouches; ++touch) {
            player->Touch(wyndale::test::kPlayDrumFace.x, wyndale::test::kPlayDrumFace.y);
            if (test::WaitUntil([&] { return StakeRequests(host) == stakesAfter; }, 1500ms)) return true;
        }
        return false;
    }

    // Takes the deals and plays their best lines through two rounds, then collects the prize; the
    // payment's record, or none when the game went otherwise. For the golden ticket, each round
    // looks for a deal whose best line plays the middle tower's peak until one has.
    static std::optional<wyndale::RecallRecord> PlayForTheFirstPrize(wyndale::test::GuidedPlayer& guide,
                                                                     bool winTicket = false) {
        if (!guide.WaitForOpenDeal(60s)) return std::nullopt;
        for (int round = 1; round <= 2; ++round) {
            if (!TakeADeal(guide, winTicket)) return std::nullopt;
            const auto moves = wyndale::test::ReadLine(guide.CurrentDeal()->bestLine);
            const size_t from = guide.RecordCount();
            if (!moves || guide.Play(*moves) != moves->size()) return std::nullopt;
            if (!guide.WaitForEvent(wyndale::recall_event::kRoundEnd, from, 120s)) return std::nullopt;
            winTicket = winTicket && !PlaysTheMiddlePeak(*moves);
        }
        if (!guide.AnswerPrize(true)) return std::nullopt;
        return guide.WaitForEvent(wyndale::recall_event::kPaid, 0, 10s);
    }

    static bool PlaysTheMiddlePeak(const std::vector<wyndale::test::LineMove>& moves) {
        return std::ranges::any_of(moves, [](const wyndale::test::LineMove& move) {
            return !move.stockTurn && move.position == kMiddlePeak;
        });
    }

    // Accepts the offered deal; for the ticket, first rejects a few deals at most until one whose best
    // line plays the middle tower's peak. A deal the game took by itself meanwhile is played as it is.
    static bool TakeADeal(wyndale::test::GuidedPlayer& guide, bool forTheTicket) {
        for (int rejected = 0; forTheTicket && rejected < kMostRejectedDeals; ++rejected) {
            if (!guide.WaitForOpenDeal(15s)) return false;
            const auto moves = wyndale::test::ReadLine(guide.CurrentDeal()->bestLine);
            if (moves && PlaysTheMiddlePeak(*moves)) break;
            if (!guide.AnswerDeal(false)) return guide.CurrentDeal()->accepted == true;
        }
        return guide.AnswerDeal(true);
    }

    // Takes the deal and plays its best line up to its first card, which reaches the armed cashpot;
    // whether that card was played.
    static bool PlayToTheCashpot(wyndale::test::GuidedPlayer& guide) {
        if (!guide.WaitForOpenDeal(60s) || !guide.AnswerDeal(true)) return false;
        const auto moves = wyndale::test::ReadLine(guide.CurrentDeal()->bestLine);
        if (!moves) return false;
        for (const wyndale::test::LineMove& move : *moves) {
            if (guide.Play({move}) != 1) return false;
            if (!move.stockTurn) return true;
        }
        return false;
    }

    // Buys a game at the host (which holds the price as credit), hits the armed cashpot and lets the
    // game end; the host then banked the cashpot once and every book agrees with it.
    void PlayACashpotGameAt(test::HostSimulator& host) {
        ASSERT_TRUE(BuyGame(host, 1));
        wyndale::test::GuidedPlayer guide(*player);
        ASSERT_TRUE(PlayToTheCashpot(guide));
        const auto paid = guide.WaitForEvent(wyndale::recall_event::kPaid, 0, 20s);
        ASSERT_TRUE(paid) << test::ReadText("program.err");
        EXPECT_EQ(paid->Number("amount"), kCashpotPrize);
        EXPECT_EQ(paid->Text("cashpot"), "yes");
        ASSERT_TRUE(guide.WaitForEvent(wyndale::recall_event::kEnd, 0, 20s));
        EXPECT_EQ(Close(), 0) << test::ReadText("program.err");
        EXPECT_EQ(StakeRequests(host), 1);
        EXPECT_EQ(host.Command("status"), "ok credit=0 bank=" + std::to_string(kCashpotPrize));
        ExpectEveryFileSaved();
        ExpectBooksAgreeWithTheHost(host, kArmedBalances, kCashpotPrize);
    }

    // The journal and the game settings' balances count exactly the money the host's ledger moved:
    // each stake lowers both balances by their charges, each prize raises the balance it came from.
    static void ExpectBooksAgreeWithTheHost(const test::HostSimulator& host, Balances start, int64_t cashpotsPaid) {
        const HostMoney money = LedgerMoney(host);
        EXPECT_EQ(JournalTotal("Total Game Plays") * int64_t{kPriceOfPlay}, money.staked);
        EXPECT_EQ(JournalTotal("Total Cash Won"), money.banked);
        EXPECT_EQ(JournalTotal("Cashpot Value"), cashpotsPaid);
        const auto pounds = static_cast<float>(money.staked) / static_cast<float>(kPriceOfPlay);
        const Balances balances = SavedBalances();
        EXPECT_FLOAT_EQ(balances.main,
                        start.main - kMainChargePerPound * pounds + static_cast<float>(money.banked - cashpotsPaid));
        EXPECT_FLOAT_EQ(balances.cashpot,
                        start.cashpot - kCashpotChargePerPound * pounds + static_cast<float>(cashpotsPaid));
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

    bool ShowsOnePound() const { return wyndale::test::ShowsOnePound(*player); }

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
    // The test process's own values of the variables set for the program.
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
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
    player->Touch(wyndale::test::kPlayDrumFace.x, wyndale::test::kPlayDrumFace.y);
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(player->Running()) << "no game started";
    EXPECT_EQ(Close(), 0) << test::ReadText("program.err");
    EXPECT_EQ(StakeRequests(host), 0);
    EXPECT_EQ(host.Command("status"), "ok credit=50 bank=0");
}

// The open host's coins show on the credit display, the play drum takes the price once, the best
// lines of the dealt deals win the first prize and the golden ticket, the host banks exactly what the
// terminal paid, and the journal and the balances count the same money.
TEST_F(TerminalSession, AtTheOpenHostCoinsPayForAGameWhosePrizeTheHostBanks) {
    SetBalances({kUnderPaid});
    test::HostSimulator host({"--protocol", "open", "--extended", "--golden-ticket", "1", "--ticket", "1"});
    ASSERT_TRUE(host.Ready());
    Start("open");
    ASSERT_EQ(host.Command("coin 100"), "ok");
    ASSERT_TRUE(test::WaitUntil([&] { return ShowsOnePound(); }, 5s)) << "the credit display shows the coins";
    ASSERT_TRUE(BuyGame(host, 1));
    EXPECT_EQ(host.Command("status"), "ok credit=0 bank=0");

    wyndale::test::GuidedPlayer guide(*player);
    const auto paid = PlayForTheFirstPrize(guide, true);
    ASSERT_TRUE(paid) << test::ReadText("program.err");
    const int64_t prize = paid->Number("amount").value_or(0);
    EXPECT_GT(prize, 0);
    EXPECT_EQ(paid->Number("tickets"), 1);
    const std::string banked = "ok credit=0 bank=" + std::to_string(prize);
    EXPECT_TRUE(test::WaitUntil([&] { return host.Command("status") == banked; }, 20s)) << host.Command("status");
    ASSERT_TRUE(guide.WaitForEvent(wyndale::recall_event::kEnd, 0, 20s));

    EXPECT_EQ(Close(), 0) << test::ReadText("program.err");
    EXPECT_EQ(host.Command("status"), banked);
    EXPECT_EQ(StakeRequests(host), 1);
    EXPECT_EQ(BankedTickets(host), 1);
    EXPECT_EQ(Payments(host).size(), 1u);
    EXPECT_EQ(JournalTotal("Total Cash Won"), prize);
    EXPECT_EQ(guide.Game()->paid, prize);
    ExpectBooksAgreeWithTheHost(host, {kUnderPaid}, 0);
}

// Protocol 1: the itbox host sells the game and banks its cashpot.
TEST_F(TerminalSession, AtTheItboxHostABoughtGamePaysItsCashpotIntoTheBank) {
    SetBalances(kArmedBalances);
    ArmCashpot();
    test::HostSimulator host({"--protocol", "itbox", "--credit", "100"});
    ASSERT_TRUE(host.Ready());
    Start("itbox");
    PlayACashpotGameAt(host);
}

// Protocol 5, which only a terminal build selects: the words host sells the game and banks its cashpot.
TEST_F(TerminalSession, AtTheWordsHostOfATerminalBuildABoughtGamePaysItsCashpotIntoTheBank) {
    SetBalances(kArmedBalances);
    ArmCashpot();
    test::HostSimulator host({"--protocol", "words", "--credit", "100"});
    ASSERT_TRUE(host.Ready());
    Start("", TestTerminal("wyndale-words"));
    PlayACashpotGameAt(host);
}

// Protocol 4, which only a terminal build selects: the platform library, found on the library search
// path, sells the game and banks its cashpot.
TEST_F(TerminalSession, ThroughThePlatformLibraryOfATerminalBuildABoughtGamePaysItsCashpotIntoTheBank) {
    SetBalances(kArmedBalances);
    ArmCashpot();
    const std::string socket = folder.File("wgpcomm.sock");
    SetEnvironment("WGPCOMM_SOCKET", socket);
    SetEnvironment("LD_LIBRARY_PATH", WYNDALE_RUN_DIR);
    test::HostSimulator host({"--protocol", "library", "--library-socket", socket, "--credit", "100"});
    ASSERT_TRUE(host.Ready());
    Start("", TestTerminal("wyndale-library"));
    PlayACashpotGameAt(host);
}

// Power cuts around the payment of a prize: while the host banks the prize and its answer is still
// on the way, and once the payment is on the record. The host is paid once in each game, never
// again after a restart, and the books count every stake and every payment the host's ledger shows.
TEST_F(TerminalSession, APowerCutAroundAPaidPrizeNeitherPaysItTwiceNorLosesIt) {
    SetBalances(kArmedBalances);
    test::HostSimulator host({"--protocol", "open", "--extended"});
    ASSERT_TRUE(host.Ready());
    enum class Cut { WhileTheHostBanksIt, OnceThePaymentIsRecorded };
    int bought = 0;
    for (const Cut cut : {Cut::WhileTheHostBanksIt, Cut::OnceThePaymentIsRecorded}) {
        SCOPED_TRACE(static_cast<int>(cut));
        const size_t paymentsBefore = Payments(host).size();
        ArmCashpot();
        ASSERT_EQ(host.Command("coin 100"), "ok");
        Start("open");
        ASSERT_TRUE(BuyGame(host, ++bought));
        wyndale::test::GuidedPlayer guide(*player);
        ASSERT_TRUE(guide.WaitForOpenDeal(60s));
        if (cut == Cut::WhileTheHostBanksIt) {
            ASSERT_EQ(host.Command("delay 8000"), "ok");  // the answer to the payment
        }
        ASSERT_TRUE(PlayToTheCashpot(guide));
        if (cut == Cut::WhileTheHostBanksIt) {
            ASSERT_TRUE(test::WaitUntil([&] { return Payments(host).size() > paymentsBefore; }, 5s));
        } else {
            ASSERT_TRUE(guide.WaitForEvent(wyndale::recall_event::kPaid, 0, 20s));
        }
        player->Signal(SIGKILL);
        ASSERT_TRUE(player->WaitForExit(5s));
        EXPECT_EQ(Payments(host).size(), paymentsBefore + 1);
    }
    const size_t payments = Payments(host).size();
    Start("open");
    EXPECT_EQ(Close(), 0) << test::ReadText("program.err");
    ExpectEveryFileSaved();
    EXPECT_EQ(Payments(host).size(), payments) << "nothing is paid again after a restart";
    EXPECT_EQ(StakeRequests(host), bought);
    EXPECT_EQ(LedgerMoney(host).banked, static_cast<int64_t>(payments) * kCashpotPrize);
    ExpectBooksAgreeWithTheHost(host, kArmedBalances, LedgerMoney(host).banked);
}

// A score that makes the table asks for a name on the drum keys; the table keeps the name typed,
// and one the operator's list of words rejects as "Unknown".
TEST_F(TerminalSession, AHighScoreTakesTheNameTypedOnTheDrumKeys) {
    SetBalances({kUnderPaid});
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
