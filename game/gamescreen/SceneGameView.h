// The game screen drawn on the game scene: every event of the sequence and of the card table
// shown with the items, nodes, lights, fires, sounds and animations of the scene, by the values
// of the presentation.
#pragma once

#include "game/gamescreen/GameView.h"
#include "game/gamescreen/SceneItems.h"
#include "render/BitmapGlyphs.h"
#include "scene/CameraMove.h"

#include <string>
#include <vector>

namespace wyndale {

class SceneGameView final : public GameView {
public:
    explicit SceneGameView(GameScene& scene);

    void EnterGame(bool hotFire) override;
    bool StepCamera() override;
    void StopCamera() override;
    void LeaveGame() override;
    void Ambience() override;

    void ShowDeal(int round, const CardTable& table) override;
    void ShowTargetLabels(const TargetLabels& labels) override;
    void ShowRoundStart(bool firstRound, bool ticketToken, bool cashpot) override;
    void ShowScorePanel(const ScorePanel& panel) override;
    bool CardsBusy() override { return Busy(0); }
    bool WasteCardBusy(int wasteIndex) override { return Busy(wasteIndex); }

    void ShowDeckOffer() override;
    bool Touches(Answer answer, int x, int y) override;
    void ShowDeckAccepted(const CardTable& table) override;
    void ShowDeckRejected(const CardTable& table) override;

    void StartClock(float tickPeriod) override;
    void ShowHint(const std::vector<int>& cards, bool lastHint) override;
    void ShowTick(int ticksLeft, float tickPeriod) override;
    void ShowTimeOut() override;
    void ShowStockTouched(const std::vector<int>& playable) override;
    void ShowStockTurned(const CardTable& table) override;
    void ShowQualified(const TargetLabels& labels) override;
    void ShowRoundEnd(Message message) override;

    void ShowBonusStart(bool cleared) override;
    void ShowPointsAdded(uint32_t score) override;
    void ShowTimeBonusStep(int ticksLeft, uint32_t points) override;
    void ShowCardBonusStep(int cardsLeft, int wasteIndex, uint32_t points) override;
    void EndBonusCount() override;
    void ShowTryAgain() override;
    void ShowGameOver(uint32_t score, int bestRun) override;
    void ShowTargetPassed() override;
    void PulseTarget() override;
    void DimForOffer() override;

    void ShowPrizeOffer(int32_t prize) override;
    void ShowOfferTick(int ticksLeft, bool highSound) override;
    void ShowCollected() override;
    void ShowGambled() override;
    void BlinkAnswers() override;
    void ShowPayment(int32_t amount) override;
    void ShowGameEnd() override;
    void ShowNoHighScore() override;
    void ReleaseGameObjects() override;

    // TableEvents
    void CardHidden(int position) override;
    void RecordRunRaised(int run) override;
    void PointsScored(int position, uint32_t points) override;
    void TowerCompleted(int tower, int towerSound, int starsSound) override;
    void WasteCardShown(int wasteIndex, int value) override;
    void CardTurnedFaceUp(int position) override;
    void CardSelected(bool higher) override;
    void WrongTouch(int position) override;
    void StockTurnStarted(bool veryStrong) override;
    void ScorePenalised(uint32_t deduction, uint32_t score, int card) override;

private:
    bool Busy(int position);
    void SetFace(int position, int value);
    void ShowFaces(const CardTable& table);
    void LayOutTableau();
    void LayOutStock();
    void TurnFirstWasteCard();
    void ShiftStock(int firstShown);
    void Flash(int position, const CardFlash& flash);

    std::vector<tavn::TextSize> PrintLetters(const std::string& text, int height);
    void ShowLetters(const std::string& text);
    void FlyInTotalUp();
    void HideLetters();
    void ShowOverlay(Message message);
    void HideOverlay();
    void PrintTimer(int ticksLeft);
    void PrintScore(uint32_t score, uint32_t target);
    void PlaceCardCount(int besideCard);  // shown at the card's height
    void ResetPanelItems();
    void HidePanel();
    void Pulse(const char* item, int index, wyndale::Pulse pulse);
    void FloatAtScore(const FloatingText& text);
    void FloatAtCard(const FloatingText& text, int position);
    Vector3 UnderItem(const char* name);  // the world point under the item's place

    void FadeCards(CardLight when);
    void PlaceAnswerLight(int answer);
    void HideAnswers();
    void SetFireTexture(const char* texture);
    void ShowOptionsFire(bool shown);
    Vector3 CameraPosition();

    SceneItems items_;
    ScorePanel panel_;                         // what the score panel shows now
    tavn::CameraMove* cameraMove_ = nullptr;   // the running camera move, or none
    CameraView savedCamera_ = kGameCamera;     // the camera before the game
    int savedLayer_ = 0;                       // the 2D layer before the game
    tavn::CAnimation* tomahawkPulse_ = nullptr;  // the low-time pulse in the tomahawk's list, or none
    bool towerPoints_ = false;                 // the points coming are a tower bonus
};

}  // namespace wyndale
