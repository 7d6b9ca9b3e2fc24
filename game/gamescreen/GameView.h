// What the game's sequence asks of the screen: every event of a game shown, played and animated,
// and the few things the sequence reads back (answers touched, cards still moving, the camera
// still flying). The scene view draws on the game scene; a test gives one that only listens. The
// card table's own events (played cards, points, penalties, towers) arrive through TableEvents.
#pragma once

#include "game/cards/CardTable.h"
#include "game/gamescreen/GamePresentation.h"

#include <cstdint>
#include <vector>

namespace wyndale {

// The touch areas of the deck offer and the prize offer.
enum class Answer { Accept, Reject, Yes, No };

// What the score panel shows.
struct ScorePanel {
    uint32_t recordRun = 0;
    int currentRun = 0;
    int bestRun = 0;
    uint32_t score = 0;
    uint32_t target = 0;
    int wasteIndex = 0;     // the card count stands by the waste card ...
    bool deckOffer = false; // ... once the deck is taken
};

class GameView : public TableEvents {
public:
    // Game start and end.
    virtual void EnterGame(bool hotFire) = 0;    // camera into the game view, card light up, fires set
    virtual bool StepCamera() = 0;               // moves the camera on; false when no move runs
    virtual void StopCamera() = 0;
    virtual void LeaveGame() = 0;                // cards hidden, camera move and overlay gone, layer restored
    virtual void Ambience() = 0;                 // the odd rattle now and then

    // Dealing and starting a round.
    virtual void ShowDeal(int round, const CardTable& table) = 0;  // the answers hidden, the cards laid out, "ROUND %d"
    virtual void ShowTargetLabels(const TargetLabels& labels) = 0;
    virtual void ShowRoundStart(bool firstRound, bool ticketToken, bool cashpot) = 0;  // timer at 75, tomahawk
    virtual void ShowScorePanel(const ScorePanel& panel) = 0;
    virtual bool CardsBusy() = 0;                        // card object 0 still moves
    virtual bool WasteCardBusy(int wasteIndex) = 0;

    // The deck offer.
    virtual void ShowDeckOffer() = 0;
    virtual bool Touches(Answer answer, int x, int y) = 0;
    virtual void ShowDeckAccepted(const CardTable& table) = 0;  // cards turned, stock laid, messages away
    virtual void ShowDeckRejected(const CardTable& table) = 0;  // new faces in place, answers wobble

    // Play.
    virtual void StartClock(float tickPeriod) = 0;       // the tomahawk spins, the round letters go
    virtual void ShowHint(const std::vector<int>& cards, bool lastHint) = 0;
    virtual void ShowTick(int ticksLeft, float tickPeriod) = 0;
    virtual void ShowTimeOut() = 0;
    virtual void ShowStockTouched(const std::vector<int>& playable) = 0;  // before the turn's penalties
    virtual void ShowStockTurned(const CardTable& table) = 0;
    virtual void ShowQualified(const TargetLabels& labels) = 0;
    virtual void ShowRoundEnd(Message message) = 0;      // CLEARED or NO MORE PLAYS

    // The bonus count and the round's outcome.
    virtual void ShowBonusStart(bool cleared) = 0;
    virtual void ShowPointsAdded(uint32_t score) = 0;
    virtual void ShowTimeBonusStep(int ticksLeft, uint32_t points) = 0;
    virtual void ShowCardBonusStep(int cardsLeft, int wasteIndex, uint32_t points) = 0;
    virtual void EndBonusCount() = 0;
    virtual void ShowTryAgain() = 0;
    virtual void ShowGameOver(uint32_t score, int bestRun) = 0;
    virtual void ShowTargetPassed() = 0;
    virtual void PulseTarget() = 0;
    virtual void DimForOffer() = 0;

    // The prize offer and the payment.
    virtual void ShowPrizeOffer(int32_t prize) = 0;
    virtual void ShowOfferTick(int ticksLeft, bool highSound) = 0;
    virtual void ShowCollected() = 0;
    virtual void ShowGambled() = 0;
    virtual void BlinkAnswers() = 0;                     // "NO" shows exactly when "YES" does not
    virtual void ShowPayment(int32_t amount) = 0;
    virtual void ShowGameEnd() = 0;
    virtual void ShowNoHighScore() = 0;                  // the camera flies back
    virtual void ReleaseGameObjects() = 0;
};

}  // namespace wyndale
