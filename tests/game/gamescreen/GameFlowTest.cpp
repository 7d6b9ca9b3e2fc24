/*
 * Drives GameFlow frame by frame with the fixture's RoundRig, a fake clock and a view that records
 * each event as a string. Run steps the game once a frame and moves the clock 50 ms after each
 * step. A touch is given only in a run's first frame. The tests then check the deck offer and its
 * timeout, idle and fire-area hints, the try-again rule, the prize offer's countdown, gambling up
 * the ladder, the top prize paid at once, and the exits with and without a high score.
 */
#include "game/gamescreen/GameFlow.h"

#include "game/RoundRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wyndale {
namespace {

using State = GameFlow::State;

// Keeps the events shown, in order, and answers a touch within 40 pixels of an answer's place.
struct ListeningView final : GameView {
    // Event names in the order the game showed them; tests look them up with Saw or count them.
    std::vector<std::string> shown;
    // Ticks-left values from each ShowTick call; an empty list means the game timer has not
    // started.
    std::vector<int> ticks;

    void Note(const std::string& event) { shown.push_back(event); }
    bool Saw(const std::string& event) const { return std::find(shown.begin(), shown.end(), event) != shown.end(); }

    void EnterGame(bool) override { Note("enter"); }
    bool StepCamera() override { return false; }
    void StopCamera() override {}
    void LeaveGame() override {}
    void Ambience() override {}
    void ShowDeal(int round, const CardTable&) override { Note("deal " + std::to_string(round)); }
    void ShowTargetLabels(const TargetLabels& labels) override { Note("labels " + labels.bottom); }
    void ShowRoundStart(bool, bool, bool) override { Note("round start"); }
    void ShowScorePanel(const ScorePanel&) override {}
    bool CardsBusy() override { return false; }
    bool WasteCardBusy(int) override { return false; }
    void ShowDeckOffer() override {}
    bool Touches(Answer answer, int x, int y) override {
        // Indexed by Answer's value, so this order must match the enum: accept, reject, yes, no.
        // The hit area is a square: each axis must be strictly under 40 pixels from the place.
        static constexpr ScreenPoint kPlaces[] = {kAcceptPoint, kRejectPoint, kYesPoint, kNoPoint};
        const ScreenPoint place = kPlaces[static_cast<int>(answer)];
        return std::abs(x - place.x) < 40 && std::abs(y - place.y) < 40;
    }
    void ShowDeckAccepted(const CardTable&) override { Note("accepted"); }
    void ShowDeckRejected(const CardTable&) override { Note("rejected"); }
    void StartClock(float) override { Note("clock"); }
    void ShowHint(const std::vector<int>&, bool) override { Note("hint"); }
    void ShowTick(int ticksLeft, float) override { ticks.push_back(ticksLeft); }
    void ShowTimeOut() override { Note("time out"); }
    void ShowStockTouched(const std::vector<int>&) override {}
    void ShowStockTurned(const CardTable&) override { Note("stock"); }
    void ShowQualified(const TargetLabels&) override { Note("qualified"); }
    void ShowRoundEnd(Message) override {}
    void ShowBonusStart(bool) override {}
    void ShowPointsAdded(uint32_t) override {}
    void ShowTimeBonusStep(int, uint32_t) override {}
    void ShowCardBonusStep(int, int, uint32_t) override {}
    void EndBonusCount() override {}
    void ShowTryAgain() override { Note("TRY AGAIN"); }
    void ShowGameOver(uint32_t, int) override { Note("GAME OVER"); }
    void ShowTargetPassed() override { Note("passed"); }
    void PulseTarget() override {}
    void DimForOffer() override {}
    void ShowPrizeOffer(int32_t prize) override { Note("offer " + std::to_string(prize)); }
    void ShowOfferTick(int, bool) override { Note("offer tick"); }
    void ShowCollected() override { Note("collected"); }
    void ShowGambled() override { Note("gambled"); }
    void BlinkAnswers() override {}
    void ShowPayment(int32_t amount) override { Note("paid " + std::to_string(amount)); }
    void ShowGameEnd() override { Note("game end"); }
    void ShowNoHighScore() override { Note("no high score"); }
    void ReleaseGameObjects() override { Note("released"); }
};

struct GameFlowFixture : ::testing::Test, test::RoundRig {
    GameFlowFixture() : RoundRig(11) {
        // The table reports its events to the game before the game is prepared and started, so
        // none from the start are lost.
        table.SetEvents(&game);
        game.PrepareGameStart();
        game.StartGame();
    }

    // Frames of 50 ms for the given time, touching at the point in the first one.
    void Run(double seconds, std::optional<ScreenPoint> touch = std::nullopt) {
        // Each pass counts a whole frame, so Run(0.05) is exactly one frame and a part-frame
        // remainder still takes a full one.
        for (double spent = 0; spent < seconds; spent += kFrame) {
            GameFlow::Touch frameTouch;
            // spent starts at exactly 0, so this equality picks out the first frame only.
            if (touch && spent == 0) frameTouch = {true, touch->x, touch->y};
            game.Step(frameTouch);
            // The clock moves after the step, so each step sees the time at its frame's start.
            clock.AdvanceSeconds(kFrame);
        }
    }
    void RunUntil(State state, double most = 120) {
        // The state is checked before each frame, giving up after most seconds of frames.
        for (double spent = 0; spent < most && game.CurrentState() != state; spent += kFrame) Run(kFrame);
        ASSERT_EQ(game.CurrentState(), state);
    }
    // Into a round's play, with the deck still offered.
    void RunUntilPlaying() {
        RunUntil(State::Play);
        // Runs a further 2.25 s past entering Play, still inside the offer window that the tests
        // below measure.
        Run(2.25);
    }
    // Plays a round to its time-out, reaching the target first when asked.
    void PlayRound(bool reach) {
        RunUntil(State::Play);
        // Accepting the deck starts the game timer, which the round needs to reach its time-out.
        Run(0.1, kAcceptPoint);
        // Adds just the shortfall, and zero when the score is already at or above the target, so
        // no unsigned value wraps. Target 500 with score 320 adds 180.
        if (reach) table.AddPoints(flow.Target() - std::min(flow.Target(), table.Score()));
        RunUntil(State::RoundOver);
    }

    // Two rounds passed without a retry: the first prize is on offer.
    void ReachOffer() {
        PlayRound(true);
        PlayRound(true);
        RunUntil(State::OfferPrize);
        // Lets the offer run 2.1 s before any answer is touched.
        Run(2.1);
    }
    long Offers() const {
        // The prefix also matches "offer tick", so the count includes the countdown's ticks as
        // well as the offers.
        return std::count_if(view.shown.begin(), view.shown.end(), [](const std::string& e) { return e.rfind("offer ", 0) == 0; });
    }

    static constexpr double kFrame = 0.05;
    tavn::test::FakeClock clock;
    ListeningView view;
    GameRecall recall{folder.Path()};
    tavn::HighScoreTable highScores{services};
    // The game is built from the rig's members plus this fixture's view, recall, high-score table
    // and clock. The members above must be declared first so they exist when it is built.
    GameFlow game{{flow, table, dealer, money, view, recall, highScores, services.Saved(), clock, random, {}}};
};

TEST_F(GameFlowFixture, DeckOfferHoldsTheGameTimerUntilAccepted) {
    RunUntilPlaying();
    Run(3);
    // Three more seconds with the deck still offered show no tick, so the game timer is held.
    EXPECT_TRUE(view.ticks.empty());
    EXPECT_TRUE(game.DeckOfferOpen());
    Run(0.1, kAcceptPoint);
    EXPECT_FALSE(game.DeckOfferOpen());
    // Within the accepting run the timer starts and shows its first tick.
    EXPECT_EQ(view.ticks, std::vector<int>{kGameTicks - 1});
}

TEST_F(GameFlowFixture, DeckIsTakenByItselfAfterTheOfferTime) {
    RunUntil(State::StartRound);
    // From the round's start, the offer is still open at 7.4 s and closed by 7.7 s, and is taken
    // as accepted.
    Run(7.4);
    EXPECT_TRUE(game.DeckOfferOpen());
    Run(0.3);
    EXPECT_FALSE(game.DeckOfferOpen());
    EXPECT_TRUE(view.Saw("accepted"));
}

TEST_F(GameFlowFixture, EachRejectionDealsAnewAndGivesEightMoreSeconds) {
    RunUntilPlaying();
    Run(5, kRejectPoint);
    Run(5, kRejectPoint);
    // Each rejection restarts the offer time. The open offer after ten seconds, and its closing
    // 3.1 s after the second run, fit an eight-second window from the last rejection.
    EXPECT_EQ(std::count(view.shown.begin(), view.shown.end(), "rejected"), 2);
    EXPECT_TRUE(game.DeckOfferOpen());
    EXPECT_TRUE(view.ticks.empty());
    Run(3.1);
    EXPECT_FALSE(game.DeckOfferOpen());
    // Dealing anew after a rejection keeps the same round.
    EXPECT_EQ(flow.Round(), 1);
    Run(0.1);
    EXPECT_EQ(view.ticks, std::vector<int>{kGameTicks - 1});
}

TEST_F(GameFlowFixture, TouchesOnCardsDoNothingWhileTheDeckIsOffered) {
    RunUntilPlaying();
    const uint32_t score = table.Score();
    // The two touches fall during the offer; the card stays shown, the waste keeps its first
    // position and the score is unchanged.
    Run(0.05, ScreenPoint{50, 370});  // a bottom-row card
    Run(0.05, ScreenPoint{300, 500}); // the stock
    EXPECT_TRUE(table.Visible(18));
    EXPECT_EQ(table.WasteIndex(), kFirstWastePosition);
    EXPECT_EQ(table.Score(), score);
}

TEST_F(GameFlowFixture, IdleTimerGivesAHintAfterSevenSecondsAndAQuarter) {
    // The hint count is read before the round, so the drop checked below is from the idle timer
    // alone.
    const int hints = game.Hints();
    RunUntil(State::StartRound);
    // No hint by 7.15 s but one by 7.35 s puts the hint just after 7.25 s, counted from the
    // round's start.
    Run(7.15);
    EXPECT_FALSE(view.Saw("hint"));
    Run(0.2);
    EXPECT_TRUE(view.Saw("hint"));
    EXPECT_EQ(game.Hints(), hints - 1);
}

TEST_F(GameFlowFixture, FireAreaAsksForAHint) {
    RunUntilPlaying();
    const int hints = game.Hints();
    // The point is in the fire area; touching it spends one hint.
    Run(0.05, ScreenPoint{750, 550});
    EXPECT_EQ(game.Hints(), hints - 1);
}

TEST_F(GameFlowFixture, QualifyingRoundFailedTwiceGivesTryAgainThenGameOver) {
    PlayRound(false);
    EXPECT_TRUE(view.Saw("time out"));
    RunUntil(State::DealRound);
    EXPECT_TRUE(view.Saw("TRY AGAIN"));
    const uint32_t target = flow.Target();
    PlayRound(false);
    // The failed round is played again as round 2 at the same target, and a second failure ends
    // the game without payment.
    EXPECT_EQ(flow.Round(), 2);
    EXPECT_EQ(flow.Target(), target);
    RunUntil(State::GameEnd);
    EXPECT_TRUE(view.Saw("GAME OVER"));
    EXPECT_EQ(host.paid, 0);
}

TEST_F(GameFlowFixture, WithoutARetryTheFirstPrizeIsOfferedAfterRoundTwo) {
    PlayRound(true);
    RunUntil(State::DealRound);
    // The string is split so the hex escape does not take the following digits.
    EXPECT_TRUE(view.Saw("labels for \xA3" "2.00"));
    PlayRound(true);
    RunUntil(State::OfferPrize);
    EXPECT_EQ(flow.Round(), 2);
}

TEST_F(GameFlowFixture, AfterARetryTheFirstPrizeIsOfferedAfterRoundThree) {
    PlayRound(false);
    PlayRound(true);
    RunUntil(State::DealRound);
    // After a retry the round-two pass shows no offer of the first prize.
    EXPECT_FALSE(view.Saw("offer " + std::to_string(money.PrizeForStep(0))));
    PlayRound(true);
    RunUntil(State::OfferPrize);
    EXPECT_EQ(flow.Round(), 3);
}

TEST_F(GameFlowFixture, OfferCountdownCollectsTheFirstPrizeByItself) {
    ReachOffer();
    // The offer is still open after 9.5 s and collected within the next second, after ten
    // countdown ticks.
    Run(9.5);
    EXPECT_EQ(game.CurrentState(), State::OfferPrize);
    Run(1);
    EXPECT_TRUE(view.Saw("collected"));
    RunUntil(State::GameEnd);
    EXPECT_EQ(host.paid, money.PrizeForStep(0));
    EXPECT_EQ(std::count(view.shown.begin(), view.shown.end(), "offer tick"), 10);
}

TEST_F(GameFlowFixture, GamblingDealsTheNextRoundForTheNextStep) {
    ReachOffer();
    const uint32_t target = flow.Target();
    // Answering no gambles: the prize step moves to 1 and the next round's target rises. Failing
    // it ends the game with nothing paid.
    Run(0.05, kNoPoint);
    EXPECT_TRUE(view.Saw("gambled"));
    EXPECT_EQ(flow.PrizeStep(), 1);
    EXPECT_GT(flow.Target(), target);
    RunUntil(State::DealRound);
    PlayRound(false);
    RunUntil(State::GameEnd);
    EXPECT_TRUE(view.Saw("GAME OVER"));
    EXPECT_EQ(host.paid, 0);
}

TEST_F(GameFlowFixture, TopOfTheLadderIsPaidWithoutAnOffer) {
    ReachOffer();
    while (true) {
        Run(0.05, kNoPoint);
        PlayRound(true);
        // Keeps gambling and passing until the prize at the current step is one paid at once.
        if (PaidAtOnce(money.PrizeForStep(flow.PrizeStep()))) break;
        RunUntil(State::OfferPrize);
        Run(2.1);
    }
    const long offers = Offers();
    RunUntil(State::GameEnd);
    // No offer or offer tick is shown after the top round, and the host is paid that step's prize.
    EXPECT_EQ(Offers(), offers);
    EXPECT_EQ(host.paid, money.PrizeForStep(flow.PrizeStep()));
    EXPECT_TRUE(view.Saw("paid " + std::to_string(host.paid)));
}

TEST_F(GameFlowFixture, GameWithoutAHighScoreFliesBackThenLeaves) {
    // Ten scores of 10,000,000 leave no place for this game, which ranks -1.
    for (int place = 0; place < 10; ++place) highScores.Add("BEST", 10'000'000, 100);
    PlayRound(false);
    PlayRound(false);
    RunUntil(State::NoHighScore);
    EXPECT_EQ(game.HighScoreRank(), -1);
    RunUntil(State::ExitWait);
    bool running = true;
    // Step returns false once the game has left; within ten frames it must stop and release its
    // objects.
    for (int frame = 0; frame < 10 && running; ++frame) running = game.Step({});
    EXPECT_FALSE(running);
    EXPECT_TRUE(view.Saw("released"));
}

TEST_F(GameFlowFixture, HighScoreGoesStraightToTheExit) {
    PlayRound(false);
    PlayRound(true);
    RunUntil(State::ExitWait);
    // With no scores added, this game takes rank 0 and skips the no-high-score display.
    EXPECT_EQ(game.HighScoreRank(), 0);
    EXPECT_FALSE(view.Saw("no high score"));
}

}  // namespace
}  // namespace wyndale
