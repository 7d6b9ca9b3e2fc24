// The sequence of one game on screen: a state machine stepped once per frame that paces the
// round flow's decisions with five timers (step, game, idle, start delay, deck offer), reads the
// frame's touch, keeps the recall record and asks the view to show each event. Every rule and
// money decision is the round flow's and the card table's; this class only orders and times them.
#pragma once

#include "base/RandomGenerator.h"
#include "base/SaveData.h"
#include "base/Timer.h"
#include "game/gamescreen/GameView.h"
#include "game/play/RoundFlow.h"
#include "game/recall/GameRecall.h"
#include "persist/HighScoreTable.h"

#include <cstdint>
#include <functional>

namespace wyndale {

class GameFlow final : public TableEvents {
public:
    enum class State : int {
        DealRound = 0,
        StartRound = 1,
        Play = 2,
        GameEnd = 3,
        RoundOver = 4,
        CountBonus = 5,
        OfferPrize = 6,
        NoHighScore = 8,
        ExitWait = 9,
        PayPrize = 10,
    };

    // The touch of a frame, in design pixels.
    struct Touch {
        bool pressed = false;
        int x = 0;
        int y = 0;
    };

    // What the sequence works with.
    struct Parts {
        RoundFlow& flow;
        CardTable& table;
        Dealer& dealer;
        MoneyRules& money;
        GameView& view;
        GameRecall& recall;
        tavn::HighScoreTable& highScores;
        tavn::SaveData& saved;                  // the record run outlives the game
        const tavn::sys::TimeSource& clock;
        tavn::RandomGenerator& random;
        std::function<void()> flushInput;       // drops the touches made so far
    };

    explicit GameFlow(const Parts& parts);

    // The game's level, first target, runs and hints.
    void PrepareGameStart();
    // The camera and lights go into the game, the first deal comes next.
    void StartGame();
    // One frame of the game: the current state's step, the camera, the ambience. False once the
    // game is left.
    bool Step(const Touch& touch);

    State CurrentState() const { return state_; }
    int HighScoreRank() const { return highScoreRank_; }
    uint32_t Score() const { return table_.Score(); }
    int Hints() const { return hints_; }
    bool DeckOfferOpen() const { return deckOffer_; }
    // The game timer (the round's clock, then the offer's countdown).
    const tavn::Timer& GameTimer() const { return game_; }

    // TableEvents: passed to the view, with the checks the sequence makes on them.
    void CardHidden(int position) override { view_.CardHidden(position); }
    void RecordRunRaised(int run) override { view_.RecordRunRaised(run); }
    void PointsScored(int position, uint32_t points) override;
    void TowerCompleted(int tower, int towerSound, int starsSound) override { view_.TowerCompleted(tower, towerSound, starsSound); }
    void GoldenTicketTry() override { flow_.TryWinTicket(); }
    void WasteCardShown(int wasteIndex, int value) override { view_.WasteCardShown(wasteIndex, value); }
    void CardTurnedFaceUp(int position) override { view_.CardTurnedFaceUp(position); }
    void CardSelected(bool higher) override { view_.CardSelected(higher); }
    void WrongTouch(int position) override;
    void StockTurnStarted(bool veryStrong) override { view_.StockTurnStarted(veryStrong); }
    void ScorePenalised(uint32_t deduction, uint32_t score, int card) override { view_.ScorePenalised(deduction, score, card); }

private:
    // The states' steps.
    void DealRound();
    void StartRound();
    void Play();
    void RoundOver();
    void CountBonus();
    void OfferPrize();
    void PayPrize();
    void GameEnd();
    void NoHighScore();
    void ExitWait();

    // Parts of play.
    void StartClockOnce();
    void HintWhenAsked();
    bool CountTick();  // true at the time-out
    void HandleTouch();
    void AnswerDeckOffer();
    void AcceptDeck();
    void RejectDeck();
    void TouchCard();
    void TouchStock();
    void CheckRoundEnd();
    void EndPlay(RoundEnding ending);

    // Parts of the bonus count and the offer.
    bool CountTimeStep();
    bool CountCardStep();
    void DecideRound();
    void SetUpOffer();
    void Collect();
    void Gamble();

    void ShowScorePanel();
    void CheckQualification();
    void RecordDeal();
    void GoTo(State state, float stepSeconds);

    RoundFlow& flow_;
    CardTable& table_;
    Dealer& dealer_;
    MoneyRules& money_;
    GameView& view_;
    GameRecall& recall_;
    tavn::HighScoreTable& highScores_;
    tavn::SaveData& saved_;
    tavn::RandomGenerator& random_;
    std::function<void()> flushInput_;

    tavn::Timer step_;        // paces the states
    tavn::Timer game_;        // the round's 75 ticks; the offer's countdown
    tavn::Timer idle_;        // a hint when it runs out
    tavn::Timer startDelay_;  // ticks count only once it has run out
    tavn::Timer deckTimer_;   // the deck is taken by itself once it and the start delay have run out

    State state_ = State::DealRound;
    Touch touch_;                          // this frame's touch
    int hints_ = 0;                        // hints left
    bool deckOffer_ = false;               // "Take this deck?" is open
    bool firstRound_ = true;               // the first round is not over
    bool exit_ = false;                    // the game end has been reached
    bool leave_ = false;                   // leave after this frame
    bool cameraMoving_ = false;            // a camera move ran in the last frame
    int highScoreRank_ = -1;               // place in the high-score table, or -1
    uint32_t pendingPoints_ = 0;           // bonus shown in flight, not yet in the score
    int ticksLeft_ = 0;                    // time bonus still to count
    int cardsLeft_ = 0;                    // card bonus still to count
    int countedWaste_ = 0;                 // the card the card bonus takes next
    uint32_t roundBonus_ = 0;              // the whole bonus of the round, for the record
    RoundEnding ending_ = RoundEnding::TimedOut;  // how the round's play ended
    bool selectionHigh_ = false;           // the offer's tick sounds take turns, for the whole run
};

}  // namespace wyndale
