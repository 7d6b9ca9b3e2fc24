// Whole games on the shipped program: started with the one-game option in a fresh run folder with
// the build's media, played by touches on its window from the cards its recall record shows, and
// checked by what the record, the journal and the screen show. A terminal without a host puts the
// price on the credit first, so each run plays one paid game.
//
// With WYNDALE_SCREENSHOT_FOLDER set, the collecting game also saves pictures of a round in play,
// the bonus count and the prize offer there.

#include "base/SystemServices.h"
#include "core/EnvironmentRig.h"
#include "game/GameSettingsDefinition.h"
#include "game/cards/CardRules.h"
#include "game/cards/CardTable.h"
#include "game/cards/TableauLayout.h"
#include "game/gamescreen/GamePresentation.h"
#include "game/money/Prizes.h"
#include "persist/GameSettingsFile.h"
#include "persist/Journal.h"
#include "persist/TerminalBuild.h"
#include "support/GuidedPlayer.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

namespace wyndale {
namespace {

using namespace std::chrono_literals;
using test::GuidedPlayer;
using test::LineMove;

constexpr float kUnderPaid = -5000;  // a "Main" balance this low plays the easiest level
constexpr float kOverPaid = 5000;    // ... this high the hardest, with its short ticks and fixed penalties
constexpr int kEasiest = 4;
constexpr int kHardest = 0;
constexpr int32_t kStandardPence = 100;
constexpr int kPeaks[] = {0, 1, 2};  // the towers' tops, covered until the cards below them are played
constexpr auto kFloatingTextLife = 2s;  // a penalty's or a play's floating text is gone by then
constexpr auto kRoundLimit = 120s;   // 75 ticks of at most 1 s, the offer and the bonus count
constexpr auto kExitLimit = 60s;     // the game's end, the high-score screens when the score makes one

// The overlay messages' band across the screen's middle and the look of their letters.
constexpr ScreenRect kMessageBand{200, 330, 600, 350};
constexpr ScreenRect kCollectBand{250, 270, 550, 290};  // across "COLLECT" of the prize offer
bool MessageColour(uint32_t rgb) {  // the yellow-to-red gradient of "Large overlay font"
    const uint32_t red = rgb >> 16 & 0xFF;
    const uint32_t blue = rgb & 0xFF;
    return red >= 200 && blue <= 90;
}

// The cards' two sides as the touch points show them: a dark red back, a near-white face.
constexpr int kFirstFaceUp = 18;   // the bottom row
constexpr int kCardTopInset = 15;  // the guided player's touch point below a card's top edge
bool CardBack(uint32_t rgb) { return (rgb >> 16 & 0xFF) > (rgb >> 8 & 0xFF) + 40; }
bool CardFace(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 200 && (rgb >> 8 & 0xFF) > 200 && (rgb & 0xFF) > 200; }

// A counter of the journal the run left behind: its total, or a sub-counter.
int32_t JournalValue(const std::string& counter, const std::string& subCounter = "") {
    tavn::SystemServices services;
    services.SetVariablePath("variable");
    tavn::Journal journal(services, tavn::TerminalBuild::JournalCheckText());
    EXPECT_TRUE(journal.Load());
    const std::vector<tavn::JournalEntry>* entries = journal.Read(counter);
    if (entries == nullptr) return 0;
    const auto entry = std::find_if(entries->begin(), entries->end(), [&](const tavn::JournalEntry& e) { return e.name == subCounter; });
    return entry == entries->end() ? 0 : entry->value;
}

uint32_t ScoreOf(const RecallRecord& record) { return static_cast<uint32_t>(record.Number("score").value_or(-1)); }

class GamePlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        guard.emplace();
        folder.LinkRunFiles({"data.fsp", "data5.fsp", "Sounds.fsp"});
        std::filesystem::create_directories("variable/output");
    }

    // The terminal's "Main" payout balance, which decides the game's level.
    static void SetMainBalance(float balance) {
        tavn::SystemServices services;
        services.SetVariablePath("variable");
        tavn::GameSettingsFile settings(services, MakeGameSettingsDefinition({}));
        settings.SetBalance(kMainVariable, balance);
        ASSERT_TRUE(settings.Save());
    }

    // Starts one game and waits for its first deal; checks the level the balance gave.
    void StartGame(int level) {
        terminal.emplace("wyndale", std::vector<std::string>{"--one-game"});
        ASSERT_TRUE(terminal->WaitForWindow(60s)) << tavn::test::ReadText("program.err");
        guide.emplace(*terminal);
        ASSERT_TRUE(guide->WaitForOpenDeal(60s));
        const std::optional<RecalledGame> game = guide->Game();
        ASSERT_TRUE(game && game->started);
        ASSERT_EQ(game->level, level);
        EXPECT_EQ(game->priceOfPlay, kStandardPence);
    }

    // Takes the round's deal unless it was taken already, and plays its best line through; the
    // round's end record.
    enum class Deck { Offered, Taken };
    RecallRecord ClearRound(Deck deck = Deck::Offered, const char* playPicture = nullptr, const char* bonusPicture = nullptr) {
        if (deck == Deck::Offered) {
            EXPECT_TRUE(guide->AnswerDeal(true));
        }
        const std::optional<RecalledDeal> deal = guide->CurrentDeal();
        const auto moves = deal ? test::ReadLine(deal->bestLine) : std::nullopt;
        EXPECT_TRUE(moves && !moves->empty()) << (deal ? deal->bestLine : "no deal");
        if (!moves) return {};
        const size_t from = guide->RecordCount();
        const size_t half = moves->size() / 2;
        EXPECT_EQ(guide->Play({moves->begin(), moves->begin() + static_cast<long>(half)}), half);
        if (playPicture != nullptr) SavePicture(playPicture);
        EXPECT_EQ(guide->Play({moves->begin() + static_cast<long>(half), moves->end()}), moves->size() - half);
        if (bonusPicture != nullptr && PicturesWanted()) {
            std::this_thread::sleep_for(kIntoTheBonusCount);
            SavePicture(bonusPicture);
        }
        const std::optional<RecallRecord> end = guide->WaitForEvent(recall_event::kRoundEnd, from, kRoundLimit);
        EXPECT_TRUE(end);
        return end.value_or(RecallRecord{});
    }

    // The taken deal lies where the tableau positions say: the towers' cards face down, the bottom
    // row face up, each seen at the point a player touches it.
    bool TableauLaidOut() const {
        for (int position = 0; position < kTableauCards; ++position) {
            const TouchRect& card = TableauTouchRect(position);
            const std::optional<uint32_t> colour = terminal->Pixel((card.left + card.right) / 2, card.top + kCardTopInset);
            if (!colour || (position < kFirstFaceUp ? !CardBack(*colour) : !CardFace(*colour))) return false;
        }
        return true;
    }

    // Pixels of the band that show a message's colours.
    int MessagePixels(const ScreenRect& band = kMessageBand) const {
        const std::vector<uint32_t> pixels =
            terminal->Pixels(band.left, band.top, band.right - band.left, band.bottom - band.top);
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), MessageColour));
    }
    // Waits until a message covers the band: far more of its colours than before.
    bool WaitForMessage(int before, std::chrono::milliseconds limit, const ScreenRect& band = kMessageBand) const {
        return tavn::test::WaitUntil([&] { return MessagePixels(band) > before + kMessageMargin; }, limit);
    }

    static bool PicturesWanted() { return std::getenv(kPictureFolder) != nullptr; }
    void SavePicture(const char* name) const {
        const char* pictures = std::getenv(kPictureFolder);
        if (pictures != nullptr) {
            EXPECT_TRUE(terminal->SaveScreenshot(std::string(pictures) + "/" + name));
        }
    }

    static constexpr int kMessageMargin = 1000;  // of a band's 6000 to 8000 pixels
    static constexpr const char* kPictureFolder = "WYNDALE_SCREENSHOT_FOLDER";
    static constexpr auto kIntoTheBonusCount = 3500ms;  // "CLEARED" stands 2 s, then the count begins
    static constexpr auto kFrameDrawn = 500ms;          // the frame of a recorded event is on screen
    static constexpr auto kOfferSettled = 1500ms;       // the offer's texts have grown in
    tavn::test::TestFolder folder;
    std::optional<tavn::test::DisplayGuard> guard;
    std::optional<tavn::test::TerminalPlayer> terminal;
    std::optional<GuidedPlayer> guide;
};

TEST_F(GamePlayTest, TwoClearedRoundsOfferThePrizeAndYesCollectsIt) {
    SetMainBalance(kUnderPaid);
    StartGame(kEasiest);
    const uint32_t firstTarget = guide->Game()->target;
    ASSERT_TRUE(guide->AnswerDeal(true));
    EXPECT_TRUE(tavn::test::WaitUntil([&] { return TableauLaidOut(); }, 5s));

    const RecallRecord first = ClearRound(Deck::Taken, "round-in-play.png");
    EXPECT_EQ(first.Text("ending"), "cleared");
    EXPECT_GT(first.Number("bonus").value_or(0), 0);
    EXPECT_GE(ScoreOf(first), firstTarget);
    EXPECT_EQ(first.Text("outcome"), "next-round");
    EXPECT_GT(first.Number("next-target").value_or(0), ScoreOf(first)) << "the next round's target lies above the score";

    const RecallRecord second = ClearRound(Deck::Offered, nullptr, "bonus-count.png");
    EXPECT_EQ(second.Text("outcome"), "offer-prize");
    const std::optional<RecallRecord> offer = guide->WaitForEvent(recall_event::kPrizeOffer, 0, 10s);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->Number("step"), 0);
    EXPECT_EQ(offer->Number("amount"), PrizeForStep(0, kStandardPence));
    std::this_thread::sleep_for(kFrameDrawn);
    const int beforeOffer = MessagePixels(kCollectBand);
    EXPECT_TRUE(WaitForMessage(beforeOffer, 5s, kCollectBand)) << "the offer's COLLECT";
    if (PicturesWanted()) {
        std::this_thread::sleep_for(kOfferSettled);
        SavePicture("prize-offer.png");
    }
    ASSERT_TRUE(guide->AnswerPrize(true));

    const std::optional<RecallRecord> paid = guide->WaitForEvent(recall_event::kPaid, 0, 10s);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->Number("amount"), offer->Number("amount"));
    EXPECT_EQ(paid->Text("cashpot"), "no");
    ASSERT_TRUE(guide->WaitForEvent(recall_event::kEnd, 0, 20s));
    EXPECT_EQ(terminal->WaitForExit(kExitLimit), std::optional<int>(0)) << "the program ends cleanly";

    const int32_t amount = static_cast<int32_t>(paid->Number("amount").value_or(0));
    EXPECT_EQ(JournalValue("Cash Won", "Level " + std::to_string(kEasiest)), amount);
    EXPECT_EQ(JournalValue("Total Cash Won"), amount);
    EXPECT_EQ(guide->Game()->paid, amount);
}

TEST_F(GamePlayTest, RejectWrongTouchAndPenaltyThenTwoTimeOutsEndTheGame) {
    SetMainBalance(kOverPaid);
    StartGame(kHardest);
    const Deal offered = guide->CurrentDeal()->cards;
    ASSERT_TRUE(guide->AnswerDeal(false));
    ASSERT_TRUE(guide->WaitForOpenDeal(10s));
    const RecalledGame afterReject = *guide->Game();
    ASSERT_EQ(afterReject.deals.size(), 2U);
    EXPECT_EQ(afterReject.deals[0].accepted, false);
    EXPECT_EQ(afterReject.deals[1].round, 1);
    EXPECT_NE(afterReject.deals[1].cards, offered) << "a rejected deal is replaced by a new one";
    ASSERT_TRUE(guide->AnswerDeal(true));

    // Along the best line, the table kept alongside, until the score can pay for a wrong touch and
    // a stock turn that passes over the cards playable now.
    const RecalledDeal deal = *guide->CurrentDeal();
    const std::vector<LineMove> moves = test::ReadLine(deal.bestLine).value_or(std::vector<LineMove>{});
    tavn::RandomGenerator random;
    CardTable table(random);
    table.StartGame(kHardest, 0);
    table.Deal(deal.cards);
    table.TurnTableauFaceDown();
    const uint32_t wrongTouch = WrongTouchPenalty(kHardest, random);
    const uint32_t stockTurn = StockTurnPenalty(kHardest, random);
    uint32_t score = 0;
    size_t next = 0;
    for (; next < moves.size(); ++next) {
        const LineMove& move = moves[next];
        if (!move.stockTurn && score >= wrongTouch + stockTurn * table.PlayableCards().size()) break;
        ASSERT_EQ(guide->Play({move}), 1U) << "move " << next << " of " << deal.bestLine;
        if (move.stockTurn) {
            table.TurnCard();
        } else {
            table.PlayCard(move.position);
        }
        score = ScoreOf(guide->Game()->records.back());
    }
    ASSERT_LT(next, moves.size()) << "the line never scored enough";

    const int covered = *std::find_if(std::begin(kPeaks), std::end(kPeaks), [&](int peak) { return table.IsCovered(table.Value(peak)); });
    const std::optional<RecallRecord> wrong = guide->TouchCard(covered);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->Text("result"), "wrong");
    EXPECT_EQ(ScoreOf(*wrong), score - wrongTouch);
    score = ScoreOf(*wrong);

    const size_t passedOver = table.PlayableCards().size();
    ASSERT_GT(passedOver, 0U);
    const std::optional<RecallRecord> turned = guide->TurnStock();
    ASSERT_TRUE(turned);
    EXPECT_EQ(ScoreOf(*turned), score - stockTurn * passedOver) << "one penalty for each playable card passed over";

    // The clock runs out: "TIME OUT", then "TRY AGAIN" deals the second round.
    std::this_thread::sleep_for(kFloatingTextLife);
    const int duringPlay = MessagePixels();
    size_t from = guide->RecordCount();
    EXPECT_TRUE(WaitForMessage(duringPlay, kRoundLimit)) << "TIME OUT";
    const std::optional<RecallRecord> timedOut = guide->WaitForEvent(recall_event::kRoundEnd, from, 20s);
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->Text("ending"), "timed-out");
    EXPECT_EQ(timedOut->Text("outcome"), "try-again");
    EXPECT_TRUE(WaitForMessage(duringPlay, 2s)) << "TRY AGAIN";

    // The retry is taken by itself and runs out too: "GAME OVER".
    ASSERT_TRUE(guide->WaitForOpenDeal(20s));
    EXPECT_EQ(guide->CurrentDeal()->round, 2);
    from = guide->RecordCount();
    ASSERT_TRUE(guide->WaitForEvent(recall_event::kDealAnswer, from, 20s)) << "the deal is taken after a while";
    std::this_thread::sleep_for(kFloatingTextLife);
    const int duringRetry = MessagePixels();
    const std::optional<RecallRecord> gameOver = guide->WaitForEvent(recall_event::kRoundEnd, from, kRoundLimit);
    ASSERT_TRUE(gameOver);
    EXPECT_EQ(gameOver->Text("ending"), "timed-out");
    EXPECT_EQ(gameOver->Text("outcome"), "game-over");
    EXPECT_TRUE(WaitForMessage(duringRetry, 3s)) << "GAME OVER";
    const std::optional<RecallRecord> end = guide->WaitForEvent(recall_event::kEnd, from, 20s);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->Number("rounds"), 2);

    terminal->CloseWindow();
    EXPECT_EQ(terminal->WaitForExit(kExitLimit), std::optional<int>(0)) << "the program ends cleanly";
    EXPECT_EQ(JournalValue("Timed Out"), 2);
    EXPECT_EQ(JournalValue("Total Cash Won"), 0);
}

TEST_F(GamePlayTest, NoGamblesOnARoundForTheNextPrize) {
    SetMainBalance(kUnderPaid);
    StartGame(kEasiest);
    EXPECT_EQ(ClearRound().Text("outcome"), "next-round");
    EXPECT_EQ(ClearRound().Text("outcome"), "offer-prize");
    ASSERT_TRUE(guide->AnswerPrize(false));

    const RecallRecord third = ClearRound();
    const RecalledGame game = *guide->Game();
    EXPECT_EQ(game.deals.back().round, 3);
    EXPECT_EQ(third.Text("outcome"), "offer-prize");
    ASSERT_FALSE(game.records.empty());
    const RecallRecord& offer = game.records.back();
    ASSERT_EQ(offer.event, recall_event::kPrizeOffer);
    EXPECT_EQ(offer.Number("step"), 1);
    EXPECT_EQ(offer.Number("amount"), PrizeForStep(1, kStandardPence));

    // Leaving during the offer pays nothing.
    terminal->CloseWindow();
    EXPECT_EQ(terminal->WaitForExit(kExitLimit), std::optional<int>(0)) << "the program ends cleanly";
    EXPECT_FALSE(guide->WaitForEvent(recall_event::kPaid, 0, 0ms));
    EXPECT_EQ(JournalValue("Total Cash Won"), 0);
}

}  // namespace
}  // namespace wyndale
