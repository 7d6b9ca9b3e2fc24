/*
 * Implements GameView on the game scene through SceneItems, turning each event of a game into
 * shown and hidden items, printed texts, animations, sounds, lights and particle bursts, with
 * layouts and timings taken from the GamePresentation values. A few members carry state between
 * calls. The layer and camera saved by EnterGame are restored by LeaveGame and ShowNoHighScore,
 * and cameraMove_ is the one move StepCamera advances. panel_ keeps the last score panel for later
 * score prints. tomahawkPulse_ lets each tick replace the previous pulse, and towerPoints_ links
 * TowerCompleted to the next PointsScored.
 */
#include "game/gamescreen/SceneGameView.h"

#include "app/ProcessObjects.h"
#include "game/cards/CardRules.h"
#include "game/gamescreen/GameScreen.h"
#include "game/play/RoundFlow.h"
#include "game/scene/SceneNames.h"
#include "scene/EffectPresets.h"
#include "scene/ParticleEffects.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace wyndale {
namespace {

using tavn::AnimationKind;

// Item names of the deck offer's question and its two answers; Touches looks up kAccept and
// kReject by name.
constexpr const char* kTakeDeck = "TakeDeck:Message";
constexpr const char* kAccept = "Accept:Message";
constexpr const char* kReject = "Reject:Message";
// Each panel item has images 0 and 1, which are shown, reset and hidden together.
constexpr std::array<const char*, 5> kPanelItems = {"Game Timer", "Best Runs", "Current Runs", "Score", "Target Score"};
constexpr std::array<const char*, 4> kAnswerItems = {"Prize", "Collect", "YES", "NO"};
constexpr std::array<const char*, 9> kGameEndItems = {"Game Timer",   "Best Runs",     "Current Runs",  "Score",     "Target Score",
                                                      "Cashpot Title", "Cashpot Value", "Cashpot Prize", "Card Count"};
constexpr std::array<const char*, 3> kCashpotItems = {"Cashpot Title", "Cashpot Value", "Cashpot Prize"};
// With 0 or 1 cards left the card count is hidden instead of printed.
constexpr int kFewestCountedCards = 2;       // the card count hides below this
constexpr int kCardCountWidth = 50;
constexpr int kCardCountHeight = 40;
constexpr float kCashpotFadeSeconds = 2;
constexpr float kCashpotFadeStart = 0.01F;
constexpr uint32_t kRattleChance = 250;
const Vector3 kTokenPlace{40.438F, 15.2F, -58.938F};
// PrintLetters shrinks a word by at least this many height units per retry, even when the screen
// fit asks for less.
constexpr int kFontSizeStep = 2;     // fitted printing tries the font's sizes in these steps
constexpr int kMostLetterFits = 4;   // a word is printed smaller at most this often to keep on the screen

std::string Number(long long value) { return std::to_string(value); }

// The printed width of each character from the font's sizes of a word (the whole word's first).
std::vector<int> WidthsOf(const std::vector<tavn::TextSize>& sizes) {
    std::vector<int> widths;
    // Skips entry 0, the whole word's size, so widths[i] is the printed width of character i.
    for (size_t i = 1; i < sizes.size(); ++i) widths.push_back(sizes[i].width);
    return widths;
}

// The target labels' callback, once on the next frame: without blinking the top label stands
// alone, otherwise the bottom one shows while the top one is hidden.
bool SwapTargetLabels(void* context) {
    SceneItems& items = *static_cast<SceneItems*>(context);
    tavn::CImage2D* top = items.Image("Target Score", 1);
    tavn::CImage2D* bottom = items.Image("Target Score", 2);
    if (top == nullptr || bottom == nullptr) return false;
    // Without blinking, the top label is forced back on and the bottom one off.
    if (top->blinkInterval == 0) {
        top->visible = true;
        bottom->visible = false;
    } else {
        // While blinking, the bottom label takes the opposite of the top one's current phase, so
        // the two alternate in one place.
        bottom->visible = !top->visible;
    }
    return false;
}

}  // namespace

SceneGameView::SceneGameView(GameScene& scene) : items_(scene) {}

// --- Game start and end ---

void SceneGameView::EnterGame(bool hotFire) {
    tavn::FrameTables& tables = items_.objects.environment.Tables();
    // Restored by LeaveGame, so the game's layer only lasts while a game is shown.
    savedLayer_ = tables.CurrentLayer();
    tables.SetCurrentLayer(kGameLayer);
    // The hot fire's texture stays until ShowHint's last hint sets "fire.png" back.
    if (hotFire) SetFireTexture("fire_yellow.png");
    // savedCamera_ only changes when a camera exists; otherwise the earlier saved view is what
    // ShowNoHighScore flies back to.
    if (irr::scene::ICameraSceneNode* camera = tavn::CameraMoves::CameraOf(items_.objects.environment.Device())()) {
        savedCamera_ = {camera->getPosition(), camera->getTarget(), camera->getFOV()};
    }
    // Any earlier move is stopped first, so cameraMove_ is the only move StepCamera advances.
    items_.objects.cameraMoves.StopCameraMove(cameraMove_);
    cameraMove_ = items_.objects.cameraMoves.MoveCamera(kGameCamera.position, kGameCamera.target, kGameCamera.fieldOfView,
                                                        kCameraInSeconds, 0);
    const LightFade fade = CardLightFade(CardLight::GameStart);
    // The fade starts from kDarkLight rather than the light's current colour, unlike FadeCards.
    items_.scene.lights.FadeLight(kGameLights, kCardsLight, kDarkLight, fade.to, fade.seconds);
    items_.scene.lights.LightOn(kGameLights, kCardsLight);
    // The options fire stays hidden through play until ShowNoHighScore shows it again.
    ShowOptionsFire(false);
}

bool SceneGameView::StepCamera() {
    // No move counts as finished; otherwise the move's own step result says whether it still runs.
    return cameraMove_ != nullptr && items_.objects.cameraMoves.StepCameraMove(cameraMove_);
}

void SceneGameView::StopCamera() { items_.objects.cameraMoves.StopCameraMove(cameraMove_); }

void SceneGameView::LeaveGame() {
    // The layer is restored first, and the card animations are cleared before hiding, so no move
    // continues on hidden cards.
    items_.objects.environment.Tables().SetCurrentLayer(savedLayer_);
    for (tavn::CNode3D* card : items_.scene.cards) {
        if (card == nullptr) continue;
        card->ClearAnimations();
        card->SetVisible(false);
    }
    StopCamera();
    HideOverlay();
}

void SceneGameView::Ambience() {
    // The random draw comes first; a rattle still sounding is never restarted.
    if (items_.objects.services.Random(kRattleChance) == 0 && !items_.IsPlaying("Rattlesnake")) items_.Play("Rattlesnake");
}

// --- Cards ---

bool SceneGameView::Busy(int position) {
    tavn::CNode3D* card = items_.Card(position);
    // A card counts as moving while it has an update callback; a missing card counts as idle.
    return card != nullptr && card->update != nullptr;
}

void SceneGameView::SetFace(int position, int value) {
    tavn::CNode3D* card = items_.Card(position);
    // A value outside 0..kCardObjects-1 would index past faceTextures, so the card keeps its
    // texture instead.
    if (card == nullptr || value < 0 || value >= kCardObjects) return;
    PutTexture(*card, items_.scene.faceMaterial, items_.scene.faceTextures[static_cast<size_t>(value)]);
}

void SceneGameView::ShowFaces(const CardTable& table) {
    for (int position = 0; position < kCardObjects; ++position) SetFace(position, table.Value(position));
}

void SceneGameView::LayOutTableau() {
    // The first pass resets every card object, stock included, to hidden, face up, at card scale
    // and without animations. The second shows only the tableau cards at their places.
    for (tavn::CNode3D* card : items_.scene.cards) {
        if (card == nullptr) continue;
        card->SetUniformScale(kCardScale);
        card->SetRotation(kFaceUp.X, kFaceUp.Y, kFaceUp.Z);
        card->SetVisible(false);
        card->ClearAnimations();
    }
    for (int position = 0; position < kTableauCards; ++position) {
        tavn::CNode3D* card = items_.Card(position);
        if (card == nullptr) continue;
        const Vector3 place = TableauPosition(position);
        card->SetPosition(place.X, place.Y, place.Z);
        card->SetVisible(true);
    }
}

void SceneGameView::LayOutStock() {
    for (int position = kFirstWastePosition; position <= kLastWastePosition; ++position) {
        tavn::CNode3D* card = items_.Card(position);
        if (card == nullptr) continue;
        // Each stock card draws its own lift, so the fanned stock lies unevenly in height.
        const Vector3 place = StockPosition(position, items_.objects.services.RandomFraction(kStockLiftRange, 1000));
        card->SetPosition(place.X, place.Y, place.Z);
        card->SetRotation(kStockFaceDown.X, kStockFaceDown.Y, kStockFaceDown.Z);
        card->SetVisible(true);
    }
}

void SceneGameView::TurnFirstWasteCard() {
    tavn::CNode3D* card = items_.Card(kFirstWastePosition);
    if (card == nullptr) return;
    const Vector3 rotation = card->GetRotation();
    const Vector3 place = card->GetPosition();
    // The card slides by its width towards -Z and back, while its Y rotation goes from the stock's
    // 180 to 0, face up.
    const Vector3 forward{place.X, place.Y, place.Z - card->GetWidth()};
    items_.Animate(*card, {{AnimationKind::Rotation, rotation, {rotation.X, 0, rotation.Z}, 0.75F},
                           {AnimationKind::Move, place, forward, 0.5F, false, true}});
}

void SceneGameView::ShiftStock(int firstShown) {
    // Every still visible card from firstShown on steps kStockStep left. Cards already hidden keep
    // their place, and each shifted card is set face down again.
    for (int position = firstShown; position < kCardObjects; ++position) {
        tavn::CNode3D* card = items_.Card(position);
        if (card == nullptr || !card->IsVisible()) continue;
        const Vector3 place = card->GetPosition();
        card->SetPosition(place.X - kStockStep, place.Y, place.Z);
        card->SetRotation(kStockFaceDown.X, kStockFaceDown.Y, kStockFaceDown.Z);
    }
}

void SceneGameView::Flash(int position, const CardFlash& flash) {
    if (tavn::CNode3D* card = items_.Card(position)) {
        // Colour goes from black to the flash colour and back over the flash's seconds.
        items_.Animate(*card, {{AnimationKind::Colour, {0, 0, 0}, flash.to, flash.seconds, false, true}}, true);
    }
}

// --- Dealing and starting a round ---

void SceneGameView::ShowDeal(int round, const CardTable& table) {
    // The answers, timer and count disappear and the faces are set before the tableau is laid out.
    // The round letters show until StartClock hides them.
    HideAnswers();
    items_.HideAll("Game Timer");
    items_.HideAll("Card Count");
    ShowFaces(table);
    LayOutTableau();
    HideOverlay();
    ShowLetters(RoundText(round));
    ResetPanelItems();
}

void SceneGameView::ShowTargetLabels(const TargetLabels& labels) {
    // Both labels print in yellow and white; -1 leaves the width unlimited, so only the height
    // limits each label.
    items_.SetColours(kEdmundsFont, kYellow, kWhite);
    items_.PrintFit(kEdmundsFont, "Target Score", 1, -1, labels.topHeight, labels.top);
    items_.PrintFit(kEdmundsFont, "Target Score", 2, -1, labels.bottomHeight, labels.bottom);
}

void SceneGameView::ShowRoundStart(bool firstRound, bool ticketToken, bool cashpot) {
    // The token is looked up only for a ticket token; it then pulses endlessly between scale 5 and
    // 5.25 over 1 s.
    if (tavn::CNode3D* token = ticketToken ? items_.Node("GoldenTicket#InGameToken") : nullptr) {
        token->SetPosition(kTokenPlace.X, kTokenPlace.Y, kTokenPlace.Z);
        token->SetVisible(true);
        items_.Animate(*token, {Scalar(AnimationKind::Scale, 5.0F, 5.25F, 1.0F, false, true, true)});
    }
    for (const char* name : kCashpotItems) {
        // Cashpot items are skipped unless a cashpot runs. They show at alpha 1, but on the first
        // round they fade in from 0.01 over 2 s.
        tavn::CImage2D* item = cashpot ? items_.Image(name) : nullptr;
        if (item == nullptr) continue;
        item->visible = true;
        item->alpha = 1;
        if (firstRound) items_.Animate(*item, {Scalar(AnimationKind::Alpha, kCashpotFadeStart, 1, kCashpotFadeSeconds)});
    }
    for (int index = 0; index < 2; ++index) {
        if (tavn::CImage2D* timer = items_.Image("Game Timer", index)) timer->visible = true;
    }
    if (tavn::CNode3D* tomahawk = items_.Node("Tomahawk")) {
        const tavn::CImage2D* timer = items_.Image("Game Timer");
        // The tomahawk stands in the world under the timer image, or at the origin when the timer
        // item is missing.
        const Vector3 place = timer != nullptr ? items_.WorldUnder(*timer) : Vector3{};
        tomahawk->ClearAnimations();
        tomahawk->SetPosition(place.X, place.Y, place.Z);
        tomahawk->SetVisible(true);
        tomahawk->SetUniformScale(kTomahawkScale);
        tomahawk->SetRotation(0, 0, 0);
        // Clearing the animations also removed any pulse, so the handle is dropped and ShowTick
        // does not clear a stale one.
        tomahawkPulse_ = nullptr;
    }
    PrintTimer(kGameTicks);
}

void SceneGameView::ShowScorePanel(const ScorePanel& panel) {
    // Kept for PointsScored and ShowPointsAdded, which print with this score and target later.
    panel_ = panel;
    for (const char* name : kPanelItems) {
        for (int index = 0; index < 2; ++index) {
            if (tavn::CImage2D* item = items_.Image(name, index)) item->visible = true;
        }
    }
    items_.Print(kGameFont, "Best Runs", 0, Number(panel.recordRun));
    items_.Print(kGameFont, "Current Runs", 0, Number(panel.currentRun) + "/" + Number(panel.bestRun));
    PrintScore(panel.score, panel.target);
    if (tavn::CImage2D* label = items_.Image("Target Score", 1)) {
        // The top label gets a blink of 1 if it has none, and SwapTargetLabels is installed only
        // once as its callback.
        if (label->blinkInterval == 0) label->blinkInterval = 1;
        if (!label->HasUpdateCallback()) label->update = {&SwapTargetLabels, &items_};
    }
    items_.Print(kGameFont, "Target Score", 0, Number(panel.target));
    // During the deck offer the card count is neither placed nor printed.
    if (panel.deckOffer) return;
    PlaceCardCount(panel.wasteIndex);
    const int cardsLeft = CardsLeft(panel.wasteIndex);
    if (cardsLeft < kFewestCountedCards) {
        items_.Hide(items_.Image("Card Count"));
        return;
    }
    items_.PrintFit(kHighScoreFont, "Card Count", 0, kCardCountWidth, kCardCountHeight, Number(cardsLeft));
}

// --- The deck offer ---

void SceneGameView::ShowDeckOffer() {
    // The question is placed only while it is not yet blinking and the answers only while hidden,
    // so repeated calls do not restart them.
    if (tavn::CImage2D* question = items_.Image(kTakeDeck); question != nullptr && question->blinkInterval == 0) {
        items_.Place(question, kTakeDeckPoint, kDeckOfferAlpha);
        question->blinkInterval = kTakeDeckBlink;
    }
    if (tavn::CImage2D* accept = items_.Image(kAccept); accept != nullptr && !accept->visible) {
        items_.Place(accept, kAcceptPoint, kDeckOfferAlpha);
    }
    if (tavn::CImage2D* reject = items_.Image(kReject); reject != nullptr && !reject->visible) {
        items_.Place(reject, kRejectPoint, kDeckOfferAlpha);
    }
}

bool SceneGameView::Touches(Answer answer, int x, int y) {
    // Order follows the Answer enum: Accept 0, Reject 1, Yes 2, No 3.
    static constexpr std::array<const char*, 4> kNames = {kAccept, kReject, "YES", "NO"};
    const tavn::CImage2D* item = items_.Image(kNames[static_cast<size_t>(answer)]);
    if (item == nullptr) return false;
    const tavn::DesignScaling& scaling = items_.objects.environment.Scaling();
    const tavn::PixelRect drawn = item->Placement().drawn;
    // Design coordinates are scaled to device pixels to match the drawn rectangle; with toDeviceX
    // 1.6, x 500 becomes 800.
    const auto deviceX = static_cast<int>(static_cast<float>(x) * scaling.toDeviceX);
    const auto deviceY = static_cast<int>(static_cast<float>(y) * scaling.toDeviceY);
    return tavn::SystemServices::PointInRect(deviceX, deviceY, drawn);
}

void SceneGameView::ShowDeckAccepted(const CardTable&) {
    // All tableau cards but the last kGridColumns turn face down; those last positions stay face
    // up.
    for (int position = 0; position < kTableauCards - kGridColumns; ++position) {
        if (tavn::CNode3D* card = items_.Card(position)) card->SetRotation(kTableauFaceDown.X, kTableauFaceDown.Y, kTableauFaceDown.Z);
    }
    LayOutStock();
    TurnFirstWasteCard();
    // Reject disappears at once, while the question and Accept fade to 0.001 over a blocking 0.5 s
    // and are then hidden. Accept blinks as it goes.
    if (tavn::CImage2D* reject = items_.Image(kReject)) {
        reject->blinkInterval = 0;
        reject->visible = false;
    }
    const auto fadeAway = [this](tavn::CImage2D* item, float blink) {
        if (item == nullptr) return;
        item->blinkInterval = blink;
        items_.Animate(*item, {Scalar(AnimationKind::Alpha, item->alpha, 0.001F, 0.5F, true), Timed(AnimationKind::Hide)});
    };
    fadeAway(items_.Image(kTakeDeck), 0);
    fadeAway(items_.Image(kAccept), 0.25F);
    items_.Play("VeryStrong");
}

void SceneGameView::ShowDeckRejected(const CardTable& table) {
    items_.Play("Drum");
    // The new faces show at once. Accept hides, waits 0.5 s and shows again, while Reject shows
    // after 0.5 s, blinking every 0.125 s.
    ShowFaces(table);
    if (tavn::CImage2D* accept = items_.Image(kAccept)) {
        accept->blinkInterval = 0;
        items_.Animate(*accept, {Timed(AnimationKind::Hide), Timed(AnimationKind::Wait, 0.5F), Timed(AnimationKind::Show)});
    }
    if (tavn::CImage2D* reject = items_.Image(kReject)) {
        reject->blinkInterval = 0.125F;
        items_.Animate(*reject, {Timed(AnimationKind::Wait, 0.5F), Timed(AnimationKind::Show)});
    }
}

// --- Play ---

void SceneGameView::StartClock(float tickPeriod) {
    if (tavn::CNode3D* tomahawk = items_.Node("Tomahawk")) {
        // The tomahawk makes one full turn per tick period, looping.
        items_.Animate(*tomahawk, {{AnimationKind::Rotation, {0, 0, 0}, {0, 0, 360}, tickPeriod, false, false, true}});
    }
    HideLetters();
}

void SceneGameView::ShowHint(const std::vector<int>& cards, bool lastHint) {
    for (const int position : cards) Flash(position, kHintFlash);
    if (lastHint) SetFireTexture("fire.png");
    // A smoke puff rises over the fire with every hint, the last one included.
    tavn::SmokePuff(items_.objects.images, tavn::GameSmokePuff(kSmokePoint));
}

void SceneGameView::ShowTick(int ticksLeft, float tickPeriod) {
    PrintTimer(ticksLeft);
    // Below kLowTicks the tomahawk pulses and the low tick sounds: 14 ticks left pulses, 15 only
    // prints.
    if (ticksLeft >= kLowTicks) return;
    if (tavn::CNode3D* tomahawk = items_.Node("Tomahawk")) {
        // The previous pulse is removed first, so pulses never stack. Each one grows to 1.2 and
        // back within half a tick.
        if (tomahawkPulse_ != nullptr) tomahawk->animations.Clear(tomahawkPulse_);
        tomahawkPulse_ = items_.Append(*tomahawk, Scalar(AnimationKind::Scale, kTomahawkScale, kTomahawkPulseScale, tickPeriod / 2, false, true));
        tavn::AnimationNodes::Animate(*tomahawk);
    }
    items_.Play("Timer low tick");
}

void SceneGameView::ShowTimeOut() {
    // The axe noise loops until ShowBonusStart or ShowGameEnd stops it.
    items_.PlayLooped("AxeNoise");
    if (tavn::CNode3D* tomahawk = items_.Node("Tomahawk")) {
        tomahawk->ClearAnimations();
        tomahawkPulse_ = nullptr;
        tomahawk->SetUniformScale(kTomahawkScale);
        // The tomahawk spins from (280,0,0) to (280,360,0) every 0.5 s, looping, while it flies
        // over 1.5 s to 1.6 units below the camera.
        const Vector3 spinTo{kTomahawkThrowSpin.X, 360, kTomahawkThrowSpin.Z};
        items_.Animate(*tomahawk, {{AnimationKind::Rotation, kTomahawkThrowSpin, spinTo, kTomahawkThrowSpinSeconds, false, false, true},
                                   {AnimationKind::Move, tomahawk->GetPosition(), CameraPosition() - kTomahawkFlightDrop,
                                    kTomahawkFlightSeconds}});
    }
    ShowOverlay(Message::TimeOut);
    items_.Play("Timeout noise");
}

void SceneGameView::ShowStockTouched(const std::vector<int>& playable) {
    items_.Play("Change card");
    for (const int position : playable) Flash(position, kPenaltyFlash);
}

void SceneGameView::ShowStockTurned(const CardTable& table) {
    // The shift comes first because ShiftStock sets each card face down; only then is the waste
    // card turned face up.
    ShiftStock(kFirstWastePosition);
    if (tavn::CNode3D* waste = items_.Card(table.WasteIndex())) {
        const Vector3 rotation = waste->GetRotation();
        waste->SetRotation(rotation.X, 0, rotation.Z);
    }
}

void SceneGameView::ShowQualified(const TargetLabels& labels) {
    tavn::StarBurst(items_.objects.images, tavn::QualifyingStarBurst(UnderItem("Target Score")));
    items_.Play("Win sound");
    ShowTargetLabels(labels);
}

void SceneGameView::ShowRoundEnd(Message message) {
    // Only CLEARED plays a sound; NO MORE PLAYS shows just the overlay.
    if (message == Message::Cleared) items_.Play("JawHarp(1)");
    ShowOverlay(message);
}

// --- The bonus count and the round's outcome ---

void SceneGameView::ShowBonusStart(bool cleared) {
    HideOverlay();
    if (tavn::CNode3D* tomahawk = items_.Node("Tomahawk")) {
        tomahawk->ClearAnimations();
        tomahawk->SetVisible(false);
        tomahawkPulse_ = nullptr;
    }
    items_.Stop("AxeNoise");
    // Blinking stops with the top label shown and the bottom hidden; SwapTargetLabels then keeps
    // that state.
    if (tavn::CImage2D* top = items_.Image("Target Score", 1)) {
        top->blinkInterval = 0;
        top->visible = true;
    }
    if (tavn::CImage2D* bottom = items_.Image("Target Score", 2)) bottom->visible = false;
    // "TOTAL UP" and its sound come only after a cleared round.
    if (!cleared) return;
    items_.Play("JawHarp(2)");
    FlyInTotalUp();
}

void SceneGameView::ShowPointsAdded(uint32_t score) {
    FloatAtScore(BonusScoreText(score));
    // The score is compared with the target kept in panel_, so it prints grey while still below
    // it.
    PrintScore(score, panel_.target);
    Pulse("Score", 1, Pulse::Score);
}

void SceneGameView::ShowTimeBonusStep(int ticksLeft, uint32_t points) {
    Pulse("Game Timer", 1, Pulse::TimerFrame);
    PrintTimer(ticksLeft);
    Pulse("Game Timer", 0, Pulse::TimerCount);
    items_.Float(TimeBonusText(points), {400, 300});
    // At 0 ticks the timer hides after its last count.
    if (ticksLeft == 0) items_.Hide(items_.Image("Game Timer"));
    items_.Play("JawHarp(3)");
}

void SceneGameView::ShowCardBonusStep(int cardsLeft, int wasteIndex, uint32_t points) {
    ShiftStock(kFirstWastePosition);
    // The count moves beside the next card, wasteIndex + 1, and the counted waste card itself is
    // hidden.
    PlaceCardCount(wasteIndex + 1);
    items_.PrintFit(kHighScoreFont, "Card Count", 0, kCardCountWidth, kCardCountHeight, Number(cardsLeft));
    Pulse("Card Count", 0, Pulse::CardCount);
    items_.Float(CardBonusText(points), {400, 300});
    if (tavn::CNode3D* waste = items_.Card(wasteIndex)) waste->SetVisible(false);
    if (cardsLeft == 0) items_.Hide(items_.Image("Card Count"));
    items_.Play("JawHarp(4)");
}

void SceneGameView::EndBonusCount() {
    HideLetters();
    // Image 1 of the score is put back to scale 1, in case a pulse left it scaled.
    if (tavn::CImage2D* score = items_.Image("Score", 1)) score->scaleX = score->scaleY = 1;
    items_.Hide(items_.Image("Card Count"));
}

void SceneGameView::ShowTryAgain() { ShowOverlay(Message::TryAgain); }

void SceneGameView::ShowGameOver(uint32_t score, int bestRun) {
    ShowOverlay(Message::GameOver);
    items_.Float(GameOverText(score, bestRun), kScoreLinePoint);
    // A nonzero draw from Random(2) plays the first of the two game-over sounds.
    items_.Play(items_.objects.services.Random(2) != 0 ? "GameOver(1)" : "GameOver(2)");
}

void SceneGameView::ShowTargetPassed() {
    items_.Play("Win sound");
    tavn::StarBurst(items_.objects.images, tavn::TargetPassedStarBurst(UnderItem("Score")));
}

void SceneGameView::PulseTarget() { Pulse("Target Score", 0, Pulse::Target); }

void SceneGameView::DimForOffer() { FadeCards(CardLight::PrizeOffered); }

// --- The prize offer and the payment ---

void SceneGameView::ShowPrizeOffer(int32_t prize) {
    items_.PrintFit(kEdmundsFont, "Prize", 0, kOfferTextWidth, -1, OfferText(prize));
    tavn::CImage2D* offer = items_.Image("Prize");
    // The prize keeps its current alpha, while YES and NO are placed at alpha 0.
    items_.Place(offer, kPrizePoint, offer != nullptr ? offer->alpha : 0);
    Pulse("Prize", 0, Pulse::Prize);
    tavn::CImage2D* collect = items_.Image("Collect");
    items_.Place(collect, kCollectPoint, collect != nullptr ? collect->alpha : 0);
    items_.Place(items_.Image("YES"), kYesPoint, 0);
    // YES blinks, and BlinkAnswers shows NO in YES's hidden phase.
    if (tavn::CImage2D* yes = items_.Image("YES")) yes->blinkInterval = 0.5F;
    items_.Place(items_.Image("NO"), kNoPoint, 0);
    for (int answer = 0; answer < 2; ++answer) {
        tavn::CNode3D* drum = items_.Node(kDrumKeyItem, answer);
        if (drum == nullptr) continue;
        const Vector3 place = AnswerDrumPosition(answer);
        drum->SetPosition(place.X, place.Y, place.Z);
        // Each drum's tilt is its base plus a random fraction bounded by its kDrumTiltJitter
        // entry, so the two drums lean slightly differently each offer.
        drum->SetRotation(kDrumTilt[answer] + items_.objects.services.RandomFraction(kDrumTiltJitter[answer], 1000), 0, 0);
        drum->SetUniformScale(1);
        drum->SetVisible(true);
    }
    HideOverlay();
    HidePanel();
    // The General light comes on here; PlaceAnswerLight moves it over a drum.
    items_.scene.lights.LightOn(kGameLights, kGeneralLight);
}

void SceneGameView::ShowOfferTick(int ticksLeft, bool highSound) {
    // The low tick sounds only at 3, 2 and 1 ticks left; the high or low card sound plays on every
    // tick.
    if (ticksLeft > 0 && ticksLeft <= 3) items_.Play("Timer low tick");
    items_.Play(highSound ? "Card Hi selection" : "Card Lo selection");
}

void SceneGameView::ShowCollected() {
    // Drum 1, the NO answer, is hidden, the prize blinks fast and the light stands over drum 0.
    if (tavn::CNode3D* drum = items_.Node(kDrumKeyItem, 1)) drum->SetVisible(false);
    if (tavn::CImage2D* offer = items_.Image("Prize")) {
        items_.ClearAnimations(*offer);
        offer->scaleX = offer->scaleY = 1;
        offer->blinkInterval = 0.1F;
    }
    items_.Hide(items_.Image("NO"));
    PlaceAnswerLight(0);
    items_.Play("Highscores noise");
}

void SceneGameView::ShowGambled() {
    items_.Play("Info noise");
    items_.scene.lights.LightOff(kGameLights, kGeneralLight);
    for (int answer = 0; answer < 2; ++answer) {
        if (tavn::CNode3D* drum = items_.Node(kDrumKeyItem, answer)) drum->SetVisible(false);
    }
    FadeCards(CardLight::Gambled);
    for (const char* name : kAnswerItems) items_.Hide(items_.Image(name));
}

void SceneGameView::BlinkAnswers() {
    tavn::CImage2D* yes = items_.Image("YES");
    tavn::CImage2D* no = items_.Image("NO");
    if (yes == nullptr || no == nullptr) return;
    // NO is always the opposite of YES, and the light follows whichever answer shows.
    no->visible = !yes->visible;
    PlaceAnswerLight(yes->visible ? 0 : 1);
}

void SceneGameView::ShowPayment(int32_t amount) {
    HideAnswers();
    items_.scene.lights.LightOff(kGameLights, kGeneralLight);
    FadeCards(CardLight::PrizePaid);
    ShowOverlay(Message::Congratulations);
    items_.Float(WinningText(amount), kWinTextPoint);
    // The world point under the winning text is the centre of the prize bursts.
    const Vector3 under = items_.WorldUnder(static_cast<float>(kWinTextPoint.x), static_cast<float>(kWinTextPoint.y));
    for (int burst = 0; burst < tavn::kPrizeStarBursts; ++burst) {
        // Each of the kPrizeStarBursts bursts draws from the generator, so they differ.
        tavn::StarBurst(items_.objects.images, tavn::PrizeStarBurst(under, items_.objects.services.Generator()));
    }
    items_.Play("Cash Register");
    items_.Play("Win visual noise");
}

void SceneGameView::ShowGameEnd() {
    for (const char* name : kGameEndItems) items_.HideAll(name);
    HideLetters();
    if (tavn::CNode3D* tomahawk = items_.Node("Tomahawk")) tomahawk->SetVisible(false);
    items_.Stop("AxeNoise");
    FadeCards(CardLight::GameEnd);
}

void SceneGameView::ShowNoHighScore() {
    ShowOptionsFire(true);
    HideOverlay();
    StopCamera();
    // The camera flies back to the view saved by EnterGame over kCameraBackSeconds.
    cameraMove_ = items_.objects.cameraMoves.MoveCamera(savedCamera_.position, savedCamera_.target, savedCamera_.fieldOfView,
                                                        kCameraBackSeconds, 0);
    FadeCards(CardLight::CameraBack);
}

void SceneGameView::ReleaseGameObjects() { wyndale::ReleaseGameObjects(items_.objects); }

// The free function lets GameScreen clear the lists without a view.
void ReleaseGameObjects(tavn::ProcessObjects& objects) {
    objects.animatedImages.ReleaseAll();
    objects.animatedNodes.ReleaseAll();
}

// --- The card table's events ---

void SceneGameView::CardHidden(int position) {
    if (tavn::CNode3D* card = items_.Card(position)) card->SetVisible(false);
}

void SceneGameView::RecordRunRaised(int) {
    if (tavn::CImage2D* best = items_.Image("Best Runs")) best->blinkInterval = 0.5F;
}

void SceneGameView::PointsScored(int position, uint32_t points) {
    // towerPoints_ is set by TowerCompleted and cleared here, so only the first points after a
    // tower use the tower style.
    FloatAtCard(PlayPointsText(points, towerPoints_), position);
    towerPoints_ = false;
    // panel_.score is the last value given to ShowScorePanel, and the score text marks it as below
    // the target when it is.
    FloatAtScore(PlayScoreText(panel_.score, panel_.score < panel_.target));
}

void SceneGameView::TowerCompleted(int tower, int towerSound, int starsSound) {
    towerPoints_ = true;
    // Sound names are built from the numbers, such as "Tower(2)" and "Stars3".
    items_.Play(("Tower(" + Number(towerSound) + ")").c_str());
    if (tavn::CNode3D* peak = items_.Card(tower)) {
        tavn::StarBurst(items_.objects.images, tavn::TowerStarBurst(peak->GetPosition(), items_.objects.services.Generator()));
    }
    items_.Play(("Stars" + Number(starsSound)).c_str());
}

void SceneGameView::WasteCardShown(int wasteIndex, int value) {
    SetFace(wasteIndex, value);
    if (tavn::CNode3D* card = items_.Card(wasteIndex)) card->SetVisible(true);
}

void SceneGameView::CardTurnedFaceUp(int position) {
    if (tavn::CNode3D* card = items_.Card(position)) card->SetRotation(kFaceUp.X, kFaceUp.Y, kFaceUp.Z);
}

void SceneGameView::CardSelected(bool higher) { items_.Play(higher ? "Card Hi selection" : "Card Lo selection"); }

void SceneGameView::WrongTouch(int position) { Flash(position, kPenaltyFlash); }

void SceneGameView::StockTurnStarted(bool veryStrong) {
    if (veryStrong) items_.Play("VeryStrong");
}

void SceneGameView::ScorePenalised(uint32_t deduction, uint32_t score, int card) {
    FloatAtScore(PenaltyScoreText(score));
    // A negative card means the penalty shows at the score only.
    if (card >= 0) FloatAtCard(PenaltyCardText(deduction), card);
}

// --- Texts, letters and items ---

// Prints the word one letter per item at the height, lowered as far as the word needs to keep on
// the screen; the sizes as the font gives them (the whole word's first), none without the items.
std::vector<tavn::TextSize> SceneGameView::PrintLetters(const std::string& text, int height) {
    tavn::CText2D* font = items_.scene.Font(kOverlayFont);
    std::vector<tavn::CImage2D*>& letters = items_.scene.letters;
    // The word needs one letter item per character; otherwise nothing prints and no sizes come
    // back.
    if (font == nullptr || letters.size() < text.size()) return {};
    for (int fits = 0;; ++fits) {
        std::vector<tavn::TextSize> sizes = font->PrintCharsToImages(letters, -1, height, "%s", text.c_str());
        if (sizes.empty()) return {};
        // Character widths come from sizes[1..], and the whole word's width from sizes[0].
        const int onScreen = LetterHeightOnScreen(height, SpanOfLetters(text, sizes[0].width, WidthsOf(sizes)));
        if (onScreen >= height || fits == kMostLetterFits) return sizes;
        // With height 250 and a fit of 230, the next try uses 230; with a fit of 249 it uses 248.
        // After four reductions the last print stands.
        height = std::min(onScreen, height - kFontSizeStep);
    }
}

void SceneGameView::ShowLetters(const std::string& text) {
    const std::vector<tavn::TextSize> sizes = PrintLetters(text, kRoundLetterHeight);
    if (sizes.empty()) return;
    for (const PlacedLetter& placed : PlaceLetters(text, sizes[0].width, WidthsOf(sizes))) {
        tavn::CImage2D& letter = *items_.scene.letters[static_cast<size_t>(placed.item)];
        items_.Place(&letter, {static_cast<int>(placed.x), kRoundLetterY}, kRoundLetterAlpha);
        items_.ClearAnimations(letter);
        // Advancing each bob by bobAhead steps puts the letters out of step, so the word ripples.
        if (tavn::CAnimation* bob = items_.Append(letter, RoundLetterBob(placed.x))) bob->Advance(placed.bobAhead);
        items_.objects.animatedImages.Animate(letter);
    }
}

void SceneGameView::FlyInTotalUp() {
    const std::string text = kTotalUpText;
    const std::vector<tavn::TextSize> sizes = PrintLetters(text, kTotalUpHeight);
    if (sizes.empty()) return;
    for (const PlacedLetter& placed : PlaceLetters(text, sizes[0].width, WidthsOf(sizes))) {
        tavn::CImage2D& letter = *items_.scene.letters[static_cast<size_t>(placed.item)];
        // sizes[0] is the whole word, so letter item i has its size at i + 1.
        const tavn::TextSize& size = sizes[static_cast<size_t>(placed.item) + 1];
        const ScreenPoint start = TotalUpStart(size.width, size.height, items_.objects.services.Generator());
        // Each letter starts almost invisible at a random point off the screen and flies to its
        // place on the line y = 300.
        items_.Place(&letter, start, 0.01F);
        items_.Animate(letter, TotalUpFlight(start, {static_cast<int>(placed.x), kTotalUpY}));
    }
}

void SceneGameView::HideLetters() {
    for (tavn::CImage2D* letter : items_.scene.letters) items_.Hide(letter);
}

void SceneGameView::ShowOverlay(Message message) {
    const Overlay overlay = OverlayOf(message);
    items_.PrintFit(kOverlayFont, kOverlayMessage, 0, overlay.maxWidth, overlay.maxHeight, overlay.text);
    tavn::CImage2D* item = items_.Image(kOverlayMessage);
    if (item == nullptr) return;
    const AnimationSpecs animations = OverlayAnimations(message);
    // Without animations the message shows at alpha 1. One that starts with a wait gets alpha
    // 0.01, and any other gets 0.001 for its fade in.
    items_.Place(item, overlay.at, animations.empty() ? 1 : animations.front().kind == AnimationKind::Wait ? 0.01F : 0.001F);
    items_.Animate(*item, animations);
    // The game-over message's animation takes one step at once instead of waiting a frame.
    if (message == Message::GameOver) items_.objects.animatedImages.ImageAnimationStep(item, -1);
}

void SceneGameView::HideOverlay() { items_.Hide(items_.Image(kOverlayMessage)); }

void SceneGameView::PrintTimer(int ticksLeft) {
    tavn::CText2D* font = items_.scene.Font(kCardScoreFont);
    tavn::CImage2D* timer = items_.Image("Game Timer");
    if (font == nullptr || timer == nullptr) return;
    // The timer colour depends on the ticks left. Red is restored afterwards for the font's other
    // prints, with the second gradient colour kept.
    SceneItems::SetColours(*font, TimerColour(ticksLeft), font->gradientColour2);
    font->PrintToImage(*timer, "%d", ticksLeft);
    SceneItems::SetColours(*font, kRed, font->gradientColour2);
}

void SceneGameView::PrintScore(uint32_t score, uint32_t target) {
    // Grey and white apply only below the target; red and yellow are restored after the print,
    // which is also the colour at or above the target.
    if (score < target) items_.SetColours(kGameFont, kGrey, kWhite);
    items_.Print(kGameFont, "Score", 0, Number(score));
    items_.SetColours(kGameFont, kRed, kYellow);
}

void SceneGameView::PlaceCardCount(int besideCard) {
    tavn::CImage2D* count = items_.Image("Card Count");
    tavn::CNode3D* card = items_.Card(besideCard);
    if (count == nullptr) return;
    // The count's x is fixed at 400 and only y follows the card on screen; without that card y is
    // 0.
    const ScreenPoint beside = card != nullptr ? items_.ScreenOf(card->GetPosition()) : ScreenPoint{};
    count->x = kCardCountX;
    count->y = static_cast<float>(beside.y);
    count->visible = true;
}

void SceneGameView::ResetPanelItems() {
    for (const char* name : kPanelItems) {
        for (int index = 0; index < 2; ++index) {
            tavn::CImage2D* item = items_.Image(name, index);
            if (item == nullptr) continue;
            items_.ClearAnimations(*item);
            item->blinkInterval = 0;
            item->scaleX = item->scaleY = 1;
        }
    }
}

void SceneGameView::HidePanel() {
    for (const char* name : kPanelItems) {
        for (int index = 0; index < 2; ++index) items_.Hide(items_.Image(name, index));
    }
}

void SceneGameView::Pulse(const char* item, int index, wyndale::Pulse pulse) {
    if (tavn::CImage2D* image = items_.Image(item, index)) items_.Animate(*image, {PulseOf(pulse)});
}

void SceneGameView::FloatAtScore(const FloatingText& text) {
    const tavn::CImage2D* score = items_.Image("Score");
    if (score == nullptr) return;
    // The text starts at the score item and scales with the score's current horizontal scale.
    items_.Float(text, {static_cast<int>(score->x), static_cast<int>(score->y)}, score->scaleX);
}

void SceneGameView::FloatAtCard(const FloatingText& text, int position) {
    tavn::CNode3D* card = items_.Card(position);
    if (card != nullptr) items_.Float(text, items_.ScreenOf(card->GetPosition()));
}

Vector3 SceneGameView::UnderItem(const char* name) {
    const tavn::CImage2D* item = items_.Image(name);
    return item != nullptr ? items_.WorldUnder(*item) : Vector3{};
}

// --- Lights, fires and the camera ---

void SceneGameView::FadeCards(CardLight when) {
    const LightFade fade = CardLightFade(when);
    tavn::Lights& lights = items_.scene.lights;
    // The fade starts from the light's current colour, so successive fades chain smoothly.
    lights.FadeLight(kGameLights, kCardsLight, lights.GetLightColour(kGameLights, kCardsLight), fade.to, fade.seconds);
}

void SceneGameView::PlaceAnswerLight(int answer) {
    tavn::CNode3D* drum = items_.Node(kDrumKeyItem, answer);
    if (drum == nullptr) return;
    items_.scene.lights.SetLightPosition(kGameLights, kGeneralLight, drum->GetPosition() + kAnswerLightOffset);
}

void SceneGameView::HideAnswers() {
    for (const char* name : kAnswerItems) items_.HideAll(name);
    for (int answer = 0; answer < 2; ++answer) {
        if (tavn::CNode3D* drum = items_.Node(kDrumKeyItem, answer)) drum->SetVisible(false);
    }
}

void SceneGameView::SetFireTexture(const char* texture) {
    // The gameplay fire changes only outside the second archive and when it exists;
    // ShowOptionsFire keeps the same rule.
    if (!items_.scene.SecondArchive() && items_.scene.gameplayFire) items_.scene.fires.SetFireTexture(*items_.scene.gameplayFire, texture);
}

void SceneGameView::ShowOptionsFire(bool shown) {
    if (!items_.scene.SecondArchive() && items_.scene.optionsFire) items_.scene.fires.ShowFire(*items_.scene.optionsFire, shown);
}

Vector3 SceneGameView::CameraPosition() {
    irr::scene::ICameraSceneNode* camera = tavn::CameraMoves::CameraOf(items_.objects.environment.Device())();
    // Without a camera the game camera's position stands in, so the tomahawk still has a target.
    return camera != nullptr ? camera->getPosition() : kGameCamera.position;
}

}  // namespace wyndale
