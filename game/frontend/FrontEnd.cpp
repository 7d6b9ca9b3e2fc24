/*
 * Runs the front-end screen as a frame loop. Run calls Enter to set the layer, camera, lights,
 * money displays, ticket panel and play drum, then calls Frame every frame until run_.done, then
 * calls Leave to restore the saved layer, book the score and release the objects. Each Frame turns
 * an expired idle timer into a made-up touch and sends a touch to a single action, but only when
 * no camera move runs and no exit was chosen. EndOfFrame then polls the credit, steps the camera
 * move and decides whether the exit is over. run_ is rebuilt on every Enter, while shownCredit_,
 * creditPulse_, firstEntry_ and the ticket fields carry over from run to run.
 */
#include "game/frontend/FrontEnd.h"

#include "app/ProcessObjects.h"
#include "game/frontend/GoldenTicketReplies.h"
#include "game/gamescreen/GameScreen.h"
#include "game/highscores/HighScoreScreens.h"
#include "game/money/MoneyRules.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneGroups.h"
#include "game/scene/SceneNames.h"
#include "render/CImage2D.h"
#include "render/CText2D.h"
#include "scene/CNode3D.h"
#include "scene/EffectPresets.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <array>
#include <string>

namespace wyndale {

// A money display: an amount under its caption, both centred on the display's column.
struct MoneyDisplay {
    // Names both images of a display: the caption is copy kCaption and the amount is copy kAmount
    // in FrontEndItems.
    const char* name;
    float column;  // the centre x the screen is designed with
};

namespace {

using irr::core::vector3df;

// The camera at home looks over the fire at the three drums.
const vector3df kHomePosition(1.141f, 12.649f, -104.997f);
const vector3df kHomeTarget(1.141f, -4.128f, 156.193f);
const vector3df kRulesTarget(1.141f, -101.129f, 156.193f);  // tilted down onto the rules
const vector3df kOffStage(-55, 0, 0);                        // beside the camp: where the camera enters and leaves
constexpr float kFieldOfView = 0.42336473f;
constexpr float kHomeSeconds = 1.0f;
constexpr float kLeaveSeconds = 0.5f;

const irr::video::SColorf kOptionsLit(1.75f, 1.75f, 1.75f, 1.0f);
const irr::video::SColorf kDark(0, 0, 0, 1);
constexpr float kLightUpSeconds = 1.5f;
constexpr float kLightReturnSeconds = 0.75f;

// Enter arms the idle timer with the first value; BackToMenu and ShowHighScoreTable re-arm it with
// the shorter one.
constexpr float kFirstIdleSeconds = 30;
constexpr float kIdleSeconds = 20;
constexpr float kSmokeSeconds = 1;
constexpr float kVoiceSeconds = 3;

constexpr float kOpaque = 1.0f;
constexpr float kEntryFadeSeconds = 0.5f;
constexpr float kAfterGameFadeSeconds = 1.25f;
constexpr float kScreenFadeSeconds = 1.0f;
constexpr float kDisclaimerWait = 1.0f;
constexpr float kEntryDisclaimerSeconds = 1.0f;
constexpr float kDisclaimerSeconds = 2.0f;
constexpr float kCreditFlashSeconds = 0.25f;

const irr::video::SColor kWhite(255, 255, 255, 255);
const irr::video::SColor kGreyed(255, 50, 50, 50);
// StartGame leaves the play drum at this scale, and DressPlayDrum sets it back to 1 on the next
// Enter.
constexpr float kPlayDrumPressed = 0.98f;
constexpr int kLightingFlag = 3;

// A fixed screen area, edges included.
struct ScreenArea {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

constexpr ScreenArea kSmokeArea{115, 545, 230, 595};
// HandleTouch tests this area last, so a touch that also hits a drum goes to the drum.
constexpr ScreenArea kHighScoreArea{346, 42, 426, 120};
// An idle touch in the menu that lands on the menu drum runs LeaveGame. In the rules state any
// touch goes back to the menu, so the rules point only has to land somewhere.
constexpr std::array<int, 2> kIdleMenuTouch{226, 427};   // falls on the menu drum
constexpr std::array<int, 2> kIdleRulesTouch{400, 300};
const vector3df kSmokePosition(-4.917f, 0.475f, -58.964f);

constexpr float kRulesX = 400, kRulesY = 315;
constexpr float kRulesWait = 0.3f;
constexpr float kRulesFadeSeconds = 1.25f;
constexpr float kRulesLeavingAlpha = 0.75f;
constexpr float kRulesLeaveSeconds = 0.4f;
constexpr float kTouchMessageX = 400, kTouchMessageY = 575;

const vector3df kPanelPosition(1.2f, 1.512f, -54.6f);
constexpr float kPanelScale = 30;
// Each ticket is parented to the panel before it is placed, so these offsets and kTicketY,
// kTicketZ are in the panel's own space, one per panel ticket.
constexpr std::array<float, kPanelTickets> kTicketX{-0.095f, -0.014f, 0.067f};
constexpr float kTicketY = -0.008f, kTicketZ = -0.015f;
constexpr float kTicketFlashSeconds = 0.125f;
constexpr const char* kTicketGroup = "GoldenTicket#3D";

constexpr MoneyDisplay kCreditDisplay{"Credit", 700};
constexpr MoneyDisplay kBankDisplay{"Bank", 100};
constexpr std::array<MoneyDisplay, 2> kMoneyDisplays{kCreditDisplay, kBankDisplay};
constexpr int kCaption = 0;
constexpr int kAmount = 1;
constexpr float kScreenMargin = 5;  // kept clear at the screen's edge by a money display, as the bank's design is

// A missing image is never hit; the test uses the rectangle the image was last drawn in, edges
// included.
bool DrawnOver(const tavn::CImage2D* image, int x, int y) {
    if (image == nullptr) return false;
    const tavn::PixelRect& drawn = image->DrawnRectangle();
    return ScreenArea{drawn.left, drawn.top, drawn.right, drawn.bottom}.Contains(x, y);
}

// A light shines its colour times its radius over the distance, so at the drums the scene's lights
// are many times brighter than full and a lit model clips to full whatever colour its vertices
// carry. The greyed drum leaves the light to show its grey; the ready drum is lit again.
void ColourPlayDrum(tavn::CNode3D* drum, bool greyed) {
    if (drum == nullptr) return;
    // Vertex colour goes grey or white, and lighting is passed as !greyed, so only the ready drum
    // is lit.
    tavn::CNode3D::SetMeshColour(drum->Mesh(), greyed ? kGreyed : kWhite, nullptr);
    drum->SetMaterialColours(!greyed, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

}  // namespace

// items_ and run_ both work on the scene's process objects; run_'s timers read the services clock
// and are replaced on each Enter.
FrontEnd::FrontEnd(GameScene& scene, MoneyRules& money)
    : scene_(scene), objects_(scene.objects), money_(money), items_(scene.objects), run_(scene.objects.services.Clock()) {}

// run_.result is only set true by StartGame, so every other way out of the loop returns false.
bool FrontEnd::Run(uint32_t lastGameScore) {
    Enter();
    tavn::RunScreenFrames(objects_.environment, [this] { return Frame(); });
    Leave(lastGameScore);
    return run_.result;
}

// A refused UseCredit returns false before anything is read or written. Setting shownCredit_
// afterwards keeps the next PollCredit from playing the coin sound and pulse for the drop the
// stake caused.
bool FrontEnd::TakeStake() {
    tavn::CPlatformCommunicationProtocols& platform = objects_.platform;
    if (!platform.UseCredit(money_.PriceOfPlay())) return false;
    tavn::RunTimeVariables& variables = money_.Books().variables;
    if (variables.GetVariable(kTicketGameVariable)) KeepStakeReply(variables, platform.GetReply());
    bank_ = platform.GetBank(true);
    WriteAmount(kBankDisplay, bank_);
    credit_ = platform.GetCredit(false);
    WriteAmount(kCreditDisplay, credit_);
    shownCredit_ = credit_;
    return true;
}

// Entry ----------------------------------------------------------------------------------------

void FrontEnd::Enter() {
    tavn::FrameTables& tables = objects_.environment.Tables();
    // A fresh RunValues resets state, the exit flags, the camera move handle and all three timers
    // for this run.
    run_ = RunValues(objects_.services.Clock());
    run_.savedLayer = tables.CurrentLayer();
    tables.SetCurrentLayer(kMenuLayer);
    PlaceCameraAndLight();
    ArmIdle(kFirstIdleSeconds);

    bank_ = objects_.platform.GetBank(true);
    WriteAmount(kBankDisplay, bank_);
    if (tavn::CImage2D* bank = items_.Image("Bank", kAmount)) bank->scaleX = bank->scaleY = 1;
    // The credit is read but not written here. The first PollCredit writes it: on the first run
    // shownCredit_ is -1, so it is always written there, silently. Later it is written only when
    // it differs from the value shown in the last run.
    credit_ = objects_.platform.GetCredit(true);
    ShowTicketPanel();
    // DressPlayDrum judges affordability from the bank and credit just read.
    DressPlayDrum();
    if (scene_.optionsFire) scene_.fires.ShowFire(*scene_.optionsFire, true);

    // The longer fade follows a game that ended through the high scores; the flag is cleared once
    // it has been used.
    const float fade = scene_.gameEndedThroughHighScores ? kAfterGameFadeSeconds : kEntryFadeSeconds;
    ForEachMoneyDisplay([&](tavn::CImage2D& display) {
        objects_.animatedImages.ClearAnimations(display);
        items_.AppendFadeIn(&display, fade);
    });
    scene_.gameEndedThroughHighScores = false;
    items_.Play("How");
    ShowDisclaimer(kEntryDisclaimerSeconds);
}

// There are three cases. On the first entry the camera is snapped off-stage and slides home while
// the options light rises from dark. After a game that ended through the high scores the camera
// moves home from wherever it is, with the same rise from dark. Otherwise the camera is snapped
// home and the light fades from its present colour to lit.
void FrontEnd::PlaceCameraAndLight() {
    irr::scene::ICameraSceneNode* camera = tavn::CameraMoves::CameraOf(objects_.environment.Device())();
    if (camera != nullptr) camera->setFOV(kFieldOfView);
    tavn::Lights& lights = scene_.lights;
    lights.LightOff(kGameLights, kCardsLight);
    // With no camera the placing does nothing, but MoveCameraTo still starts its move.
    const auto place = [camera](const vector3df& position, const vector3df& target) {
        if (camera == nullptr) return;
        camera->setPosition(position);
        camera->setTarget(target);
        camera->updateAbsolutePosition();
    };
    if (scene_.gameEndedThroughHighScores || firstEntry_) {
        if (!scene_.gameEndedThroughHighScores) place(kHomePosition + kOffStage, kHomeTarget + kOffStage);
        MoveCameraTo(kHomePosition, kHomeTarget, kHomeSeconds);
        lights.FadeLight(kGameLights, kOptionsLight, kDark, kOptionsLit, kLightUpSeconds);
    } else {
        place(kHomePosition, kHomeTarget);
        lights.FadeLight(kGameLights, kOptionsLight, lights.GetLightColour(kGameLights, kOptionsLight), kOptionsLit,
                         kLightReturnSeconds);
    }
    lights.LightOn(kGameLights, kOptionsLight);
}

void FrontEnd::ShowTicketPanel() {
    // Every node of the ticket group is hidden first, so outside a ticket game the method returns
    // with the panel hidden.
    SendGroupMessage(objects_.services, kTicketGroup, GroupMessage::HideNode);
    tavn::RunTimeVariables& variables = money_.Books().variables;
    if (!variables.GetVariable(kTicketGameVariable)) return;
    // The trail count from the last platform reply is stored in the variable. The first count ever
    // read also becomes shownTrailCount_, so the first drawing does not start from 0.
    if (const auto trailCount = CreditReplyTrailCount(objects_.platform.GetReply())) {
        variables.SetVariable(kTrailCountVariable, *trailCount);
        if (!ticketLatch_) {
            ticketLatch_ = true;
            shownTrailCount_ = static_cast<int>(tavn::ReadLong(*trailCount));
        }
    }
    tavn::CNode3D* panel = items_.Node("GoldenTicket#Panel");
    if (panel != nullptr) {
        panel->SetVisible(true);
        panel->SetPosition(kPanelPosition.X, kPanelPosition.Y, kPanelPosition.Z);
        panel->SetUniformScale(kPanelScale);
        panel->SetMaterialFlag(kLightingFlag, true);
    }
    const int trailCount = static_cast<int>(tavn::ReadLong(variables.GetVariable(kTrailCountVariable).value_or("")));
    // LookOfTickets gives each ticket's look and the count to keep; that count becomes the
    // starting point for the next drawing.
    const TrailTickets look = LookOfTickets(trailCount, shownTrailCount_);
    shownTrailCount_ = look.shownTrailCount;
    for (int index = 0; index < kPanelTickets; ++index) {
        tavn::CNode3D* ticket = items_.Node("GoldenTicket#Tickets", index);
        if (ticket == nullptr) continue;
        if (panel != nullptr && panel->SceneNode() != nullptr && ticket->SceneNode() != nullptr) {
            ticket->SceneNode()->setParent(panel->SceneNode());
        }
        ticket->SetUniformScale(kPanelScale);
        ticket->SetMaterialFlag(kLightingFlag, true);
        ticket->SetPosition(kTicketX[static_cast<size_t>(index)], kTicketY, kTicketZ);
        const TicketLook& ticketLook = look.tickets[static_cast<size_t>(index)];
        ticket->blinkInterval = ticketLook.flashing ? kTicketFlashSeconds : 0;
        // Only shown tickets are made visible; the others keep the visibility they already had.
        if (ticketLook.shown) ticket->SetVisible(true);
    }
}

// Resets the scale that StartGame left on the drum, greys the drum and flashes the credit when
// bank plus credit is short of the price.
void FrontEnd::DressPlayDrum() {
    tavn::CNode3D* drum = items_.Node("Play Drum");
    if (drum != nullptr) drum->SetUniformScale(1);
    ColourPlayDrum(drum, !Affordable());
    FlashCreditIfShort();
    if (tavn::CImage2D* credit = items_.Image("Credit", kAmount)) credit->scaleX = credit->scaleY = 1;
}

// Frames ---------------------------------------------------------------------------------------

bool FrontEnd::Frame() {
    // Once an exit is chosen, neither idle touches nor real touches are handled, but EndOfFrame
    // still runs, so the exit can finish.
    if (!run_.leaving) {
        TouchWhenIdle();
        const tavn::ButtonState& touch = objects_.input.left;
        // Touches are dropped while a camera move runs, including the one started at entry.
        if (run_.cameraMove == nullptr && touch.pressed) HandleTouch(touch.pressX, touch.pressY);
    }
    EndOfFrame();
    return !run_.done;
}

// The made-up press is written into the input state before Frame reads it, so HandleTouch sees it
// in the same frame.
void FrontEnd::TouchWhenIdle() {
    if (!run_.idle.Expired()) return;
    const std::array<int, 2>& point = run_.state == State::Rules ? kIdleRulesTouch : kIdleMenuTouch;
    tavn::ButtonState& touch = objects_.input.left;
    touch.pressed = true;
    touch.pressX = point[0];
    touch.pressY = point[1];
}

// Every touch first goes to the money and smoke handlers, then to one action in this order. For
// example, a touch on the play drum with bank 30, credit 50 and price 100 fails Affordable, so
// only money and smoke respond.
void FrontEnd::HandleTouch(int x, int y) {
    AddMoneyOnTouch(x, y);
    PuffSmoke(x, y);
    if (run_.state == State::Rules) {
        BackToMenu();
    } else if (DrumHit("Menu Drum", x, y)) {
        LeaveGame();
    } else if (DrumHit("Info Drum", x, y)) {
        ShowRules();
    } else if (DrumHit("Play Drum", x, y) && Affordable() && TakeStake()) {
        StartGame();
    } else if (kHighScoreArea.Contains(x, y)) {
        ShowHighScoreTable();
    }
}

// This applies only when no platform protocol is in use. A touch on the credit amount adds one
// price of play to the credit, and a touch on the bank amount adds one to the bank. PollCredit
// shows the credit change on the next frame.
void FrontEnd::AddMoneyOnTouch(int x, int y) {
    if (objects_.platform.GetProtocol() != tavn::PlatformNone) return;
    const int32_t price = money_.PriceOfPlay();
    if (DrawnOver(items_.Image("Credit", kAmount), x, y)) {
        objects_.platform.AddCredit(price);
    } else if (DrawnOver(items_.Image("Bank", kAmount), x, y)) {
        objects_.platform.AddBank(price, 0, 0, 0, 0);
    }
}

void FrontEnd::PuffSmoke(int x, int y) {
    // The smoke timer allows one puff a second; the voice timer also limits the voice to one every
    // three seconds.
    if (!kSmokeArea.Contains(x, y) || !run_.smoke.Expired()) return;
    tavn::SmokePuff(objects_.images, tavn::GameSmokePuff(kSmokePosition));
    if (run_.voice.Expired()) {
        items_.Play(money_.Books().random.Next(2) != 0 ? "VeryBrave" : "VeryStrong");
        run_.voice.Set(kVoiceSeconds, 0, true);
    }
    run_.smoke.Set(kSmokeSeconds, 0, true);
}

// The camera slides off-stage and the options light fades to dark over the same half second. The
// run is done once the menu drum's press animation and the camera move have both ended.
void FrontEnd::LeaveGame() {
    HideDisclaimer();
    MoveCameraTo(kHomePosition + kOffStage, kHomeTarget + kOffStage, kLeaveSeconds);
    tavn::Lights& lights = scene_.lights;
    lights.FadeLight(kGameLights, kOptionsLight, lights.GetLightColour(kGameLights, kOptionsLight), kDark, kLeaveSeconds);
    if (tavn::CNode3D* backdrop = items_.Node("Game Scene")) {
        backdrop->SetMaterialColours(true, "Sky-Back.jpg", {}, {}, {}, {});
        // Re-lights the four mountain textures Mount-1.png to Mount-4.png, as well as the sky.
        for (int mount = 1; mount <= 4; ++mount) {
            backdrop->SetMaterialColours(true, ("Mount-" + std::to_string(mount) + ".png").c_str(), {}, {}, {}, {});
        }
    }
    ForEachMoneyDisplay([](tavn::CImage2D& display) {
        display.blinkInterval = 0;
        display.visible = false;
    });
    items_.Play("Drum");
    items_.PressDrum(items_.Node("Menu Drum"));
    run_.leaving = true;
}

// The money displays fade out from opaque while the rules image, placed in the menu layer, waits
// and then fades in. The camera tilts down to the rules, and in State::Rules the next touch
// anywhere goes back to the menu.
void FrontEnd::ShowRules() {
    HideDisclaimer();
    items_.Play("How");
    items_.Play("Info noise");
    items_.PressDrum(items_.Node("Info Drum"));
    money_.Books().journal.Add("Info pressed", 1);
    ForEachMoneyDisplay([&](tavn::CImage2D& display) { items_.FadeOut(&display, kOpaque, kScreenFadeSeconds); });
    if (tavn::CImage2D* rules = items_.Image("Rules")) {
        objects_.environment.Tables().Layer(kMenuLayer).Add(rules);
        rules->overScene = true;  // the backdrop fills the whole screen
        rules->x = kRulesX;
        rules->y = kRulesY;
        items_.AppearAfter(rules, kRulesWait, kRulesFadeSeconds);
    }
    MoveCameraTo(kHomePosition, kRulesTarget, kHomeSeconds);
    run_.state = State::Rules;
}

// No camera move is started here. EndOfFrame therefore marks the run done as soon as the menu drum
// has no update callback. run_.result also stops PollCredit for the rest of the run.
void FrontEnd::StartGame() {
    HideDisclaimer();
    items_.Play("Drum");
    items_.Play("Cash Register");
    if (tavn::CNode3D* drum = items_.Node("Play Drum")) {
        drum->SetUniformScale(kPlayDrumPressed);
        drum->ClearAnimations();
    }
    // The displays are left opaque, with nothing animating or calling back on them, so they stay
    // shown into the game.
    ForEachMoneyDisplay([&](tavn::CImage2D& display) {
        objects_.animatedImages.ClearAnimations(display);
        display.blinkInterval = 0;
        display.alpha = kOpaque;
        display.ClearUpdateCallback();
    });
    run_.leaving = true;
    run_.result = true;
}

void FrontEnd::ShowHighScoreTable() {
    HideDisclaimer();
    items_.Play("Highscores noise");
    // The displays fade out from their current alpha, since a fade may still be running.
    ForEachMoneyDisplay([&](tavn::CImage2D& display) { items_.FadeOut(&display, display.alpha, kScreenFadeSeconds); });
    tavn::CImage2D* message = items_.Image(kTouchScreenMessage);
    if (message != nullptr) {
        objects_.environment.Tables().Layer(kMenuLayer).Add(message);
        message->x = kTouchMessageX;
        message->y = kTouchMessageY;
        items_.AppearAfter(message, kScreenFadeSeconds, kScreenFadeSeconds);
    }
    // The touch message is hidden only once ShowHighScores returns, and the displays then fade
    // back.
    ShowHighScores(scene_, -1, true, false, true, false);
    if (message != nullptr) message->visible = false;
    ForEachMoneyDisplay([&](tavn::CImage2D& display) {
        // Each display starts from the same near-clear alpha that the fade-in path begins at.
        display.alpha = 0.001f;
        items_.FadeIn(&display, kScreenFadeSeconds);
    });
    FlashCreditIfShort();
    CameraHome();
    ShowDisclaimer(kDisclaimerSeconds);
    ArmIdle(kIdleSeconds);
}

void FrontEnd::BackToMenu() {
    ForEachMoneyDisplay([&](tavn::CImage2D& display) { items_.FadeIn(&display, kScreenFadeSeconds); });
    FlashCreditIfShort();
    CameraHome();
    if (tavn::CImage2D* rules = items_.Image("Rules")) {
        objects_.animatedImages.ClearAnimations(*rules);
        // The rules image fades out from this alpha rather than from its current one, then hides.
        rules->alpha = kRulesLeavingAlpha;
        items_.FadeOut(rules, kRulesLeavingAlpha, kRulesLeaveSeconds);
    }
    run_.state = State::Menu;
    ShowDisclaimer(kDisclaimerSeconds);
    ArmIdle(kIdleSeconds);
}

// The credit is polled only until a game is paid for. done needs leaving, a menu drum with no
// update callback (or no menu drum) and no camera move.
void FrontEnd::EndOfFrame() {
    if (!run_.result) PollCredit();
    if (run_.cameraMove != nullptr) objects_.cameraMoves.StepCameraMove(run_.cameraMove);
    if (run_.leaving && !run_.done) {
        const tavn::CNode3D* drum = items_.Node("Menu Drum");
        run_.done = (drum == nullptr || !drum->HasUpdateCallback()) && run_.cameraMove == nullptr;
    }
}

// The credit is read every frame. A change rewrites the amount; when a value had already been
// shown, it also plays the coin sound and restarts the pulse. For example, with price 100, bank 0,
// shown 60 and new credit 120, the play drum is lit again and the credit's flashing stops.
void FrontEnd::PollCredit() {
    credit_ = objects_.platform.GetCredit(false);
    if (credit_ == shownCredit_) return;
    WriteAmount(kCreditDisplay, credit_);
    tavn::CImage2D* display = items_.Image("Credit", kAmount);
    if (shownCredit_ != -1) {
        items_.Play("Coin In");
        if (display != nullptr) {
            // Only the previous pulse is cleared, so other animations on the display keep running.
            if (creditPulse_ != nullptr) objects_.animatedImages.ClearAnimations(*display, creditPulse_);
            display->alpha = kOpaque;
            creditPulse_ = items_.Pulse(display);
        }
    }
    const int32_t price = money_.PriceOfPlay();
    if (shownCredit_ + bank_ < price && credit_ + bank_ >= price) {
        ColourPlayDrum(items_.Node("Play Drum"), false);
        if (display != nullptr) {
            display->blinkInterval = 0;
            display->alpha = kOpaque;
            display->visible = true;
        }
    }
    shownCredit_ = credit_;
}

// firstEntry_ goes false here, so later entries snap the camera home, except after a game that
// ended through the high scores.
void FrontEnd::Leave(uint32_t lastGameScore) {
    HideDisclaimer();
    objects_.environment.Tables().SetCurrentLayer(run_.savedLayer);
    objects_.cameraMoves.StopCameraMove(run_.cameraMove);
    firstEntry_ = false;
    money_.Books().journal.Add("Game Score", static_cast<int32_t>(lastGameScore));
    ReleaseGameObjects(objects_);
}

// Shared steps ---------------------------------------------------------------------------------

bool FrontEnd::Affordable() const { return bank_ + credit_ >= money_.PriceOfPlay(); }

// This only starts the flashing; PollCredit, LeaveGame and StartGame are what stop it.
void FrontEnd::FlashCreditIfShort() {
    if (Affordable()) return;
    if (tavn::CImage2D* credit = items_.Image("Credit", kAmount)) credit->blinkInterval = kCreditFlashSeconds;
}

// Prints the formatted amount into the display's amount image, then re-centres the caption and
// amount for the new width.
void FrontEnd::WriteAmount(const MoneyDisplay& display, int32_t pence) {
    tavn::CImage2D* image = items_.Image(display.name, kAmount);
    tavn::CText2D* font = scene_.Font(kOptionsFont);
    if (image != nullptr && font != nullptr) font->PrintToImage(*image, "%s", tavn::FormatMoney("%s", pence).c_str());
    KeepOnScreen(display);
}

// A caption or an amount wider than its column leaves room for would be cut at the screen's edge:
// the column then moves in as far as the wider of the two needs.
void FrontEnd::KeepOnScreen(const MoneyDisplay& display) {
    tavn::CImage2D* caption = items_.Image(display.name, kCaption);
    tavn::CImage2D* amount = items_.Image(display.name, kAmount);
    int widest = 0;
    for (const tavn::CImage2D* item : {caption, amount}) {
        if (item != nullptr) widest = std::max(widest, item->Width());
    }
    const float reach = static_cast<float>(widest) / 2 + kScreenMargin;
    // Worked example for the bank at column 100: a widest item of 220 gives a reach of 115, so the
    // column moves in to 115 on any design width of at least 230. With no images the reach is just
    // the margin.
    const float column = std::max(reach, std::min(display.column, static_cast<float>(kDesignWidth) - reach));
    for (tavn::CImage2D* item : {caption, amount}) {
        if (item != nullptr) item->x = column;
    }
}

// The disclaimer shows at once but stays clear for kDisclaimerWait before it fades in.
void FrontEnd::ShowDisclaimer(float fadeSeconds) { items_.AppearAfter(items_.Image("Disclaimer"), kDisclaimerWait, fadeSeconds); }

void FrontEnd::HideDisclaimer() {
    if (tavn::CImage2D* disclaimer = items_.Image("Disclaimer")) disclaimer->visible = false;
}

void FrontEnd::CameraHome() { MoveCameraTo(kHomePosition, kHomeTarget, kHomeSeconds); }

// Any running move is stopped first, so only one move is ever held in run_.cameraMove.
void FrontEnd::MoveCameraTo(const vector3df& position, const vector3df& target, float seconds) {
    objects_.cameraMoves.StopCameraMove(run_.cameraMove);
    run_.cameraMove = objects_.cameraMoves.MoveCamera(position, target, kFieldOfView, seconds, 0);
}

void FrontEnd::ArmIdle(float seconds) { run_.idle.Set(seconds, 0, true); }

// A drum that is not in the library is never hit.
bool FrontEnd::DrumHit(const char* drum, int x, int y) const {
    const tavn::CNode3D* node = items_.Node(drum);
    return node != nullptr && node->HitTest(x, y);
}

// Calls the action on the caption and then the amount of the credit display, then of the bank,
// skipping any image that is missing.
template <typename Action>
void FrontEnd::ForEachMoneyDisplay(Action&& action) {
    for (const MoneyDisplay& money : kMoneyDisplays) {
        for (int index : {kCaption, kAmount}) {
            if (tavn::CImage2D* display = items_.Image(money.name, index)) action(*display);
        }
    }
}

}  // namespace wyndale
