// The high-score screens. Name entry turns the camera to the drum keyboard, lets the player type
// up to eight letters against a 20-second limit (each letter buys two more seconds until the
// player has deleted ten times), flies the name towards its row and stores it in the table. The
// table screen tilts the camera up to the board, fades the rows in one after another, waits for a
// touch (never within its first two seconds) or its time-out, and fades the rows away over
// whatever screen follows.
#include "game/highscores/HighScoreScreens.h"

#include "app/ProcessObjects.h"
#include "core/ScreenFrames.h"
#include "game/highscores/DrumKeyboard.h"
#include "game/highscores/HighScoreTexts.h"
#include "game/scene/GameScene.h"
#include "game/scene/NamedMedia.h"
#include "game/scene/SceneNames.h"
#include "render/CSound.h"
#include "render/CText2D.h"
#include "scene/CNode3D.h"
#include "text/ProfanityFilter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace wyndale {
namespace {

using tavn::AnimationKind;
using tavn::CAnimation;
using tavn::CImage2D;
using tavn::CNode3D;
using tavn::CText2D;
using irr::core::vector3df;

constexpr int kEntryLayer = 1;

// Name entry.
const vector3df kEntryCamera{40.441f, 31.649f, -104.997f};
const vector3df kEntryCameraTarget{40.441f, 31.649f, 156.193f};
constexpr float kEntryCameraSeconds = 1.0f;
const vector3df kEntryLightBehindCamera{0, 0, 75};
const irr::video::SColorf kDark{0, 0, 0, 1};
const irr::video::SColorf kEntryLightColour{0.2f, 0.2f, 0.2f, 1.0f};
constexpr float kEntryLightFadeIn = 1.5f;
constexpr float kEntryLightFadeOut = 1.0f;
constexpr size_t kMaxNameLength = 8;
constexpr float kEntrySeconds = 20.0f;
constexpr float kSecondsPerLetter = 2.0f;
constexpr int kDeletionsEndingExtensions = 10;  // from this many deletions on, letters buy no time
constexpr const char* kEmptyName = "........";
constexpr const char* kNamelessShown = "UNKNOWN";  // shown for a name entered empty; the table stores its own
constexpr float kKeyGrowFrom = 0.1f;
constexpr float kKeyGrowSeconds = 1.0f;
constexpr float kKeyPressDepth = 0.03f;
constexpr float kKeyPressSeconds = 0.25f;
constexpr float kLabelWait = 0.75f;
constexpr float kLabelFadeSeconds = 1.0f;
constexpr float kWideLabelDim = 0.5f;  // del and enter while there is nothing to delete or enter
constexpr float kEntryFaint = 0.001f;  // nearly invisible; an alpha of 0 draws opaque
constexpr int kTitleX = 400;
constexpr int kTitleY = 75;
constexpr int kTitleWidth = 400;
constexpr float kTitleFadeSeconds = 0.75f;
constexpr int kNameX = 400;
constexpr int kNameY = 225;
constexpr int kNameHeight = 150;
constexpr float kNameFadeSeconds = 1.25f;
constexpr float kNameFlightSeconds = 1.5f;
constexpr float kNameFlightScale = 0.25f;
constexpr float kNameFlightFadeSeconds = 2.0f;
constexpr int kLetterHeight = 250;
constexpr float kLetterFlightSeconds = 0.3f;
constexpr float kLetterScaleFrom = 0.5f;
constexpr float kLetterScaleTo = 2.0f;
constexpr float kLetterAlphaFrom = 0.7f;

// The table.
const vector3df kTableCamera{1.141f, 12.649f, -104.997f};
const vector3df kTableCameraTarget{1.141f, 115.472f, 156.193f};
constexpr float kTableCameraSeconds = 1.5f;
constexpr float kTableFaint = 0.0001f;  // nearly invisible
constexpr float kTitleFadeInSeconds = 0.5f;
constexpr float kRowDelayStep = 0.2f;
constexpr float kRowFadeInSeconds = 1.0f;
constexpr float kTimeOutSeconds = 20.0f;
constexpr float kHighlightedTimeOutSeconds = 5.0f;
constexpr float kMinimumSeconds = 2.0f;
constexpr float kFadeAwaySeconds = 0.5f;


// The table keeps signed scores; no game comes near their limit.
int32_t TableScore(uint32_t score) {
    return static_cast<int32_t>(std::min<uint32_t>(score, std::numeric_limits<int32_t>::max()));
}

tavn::AnimationTiming Timing(GameScene& scene) {
    return tavn::AnimationTiming::Of(scene.objects.environment.Pacer(), *scene.objects.config.clock);
}

void Play(GameScene& scene, const char* sound) {
    if (tavn::CSound* found = FindNamed<tavn::CSound>(scene.objects.media, sound, 0)) found->Play();
}

irr::scene::ICameraSceneNode* Camera(GameScene& scene) {
    return tavn::CameraMoves::CameraOf(scene.objects.environment.Device())();
}

// Moves the camera to look from `position` at `target`, keeping its field of view.
tavn::CameraMove* MoveCamera(GameScene& scene, const vector3df& position, const vector3df& target, float seconds) {
    irr::scene::ICameraSceneNode* camera = Camera(scene);
    if (camera == nullptr) return nullptr;
    return scene.objects.cameraMoves.MoveCamera(position, target, camera->getFOV(), seconds, 0);
}

// Takes the item out of every display layer and into `layer`.
void PutInLayer(GameScene& scene, CImage2D& item, int layer) {
    tavn::FrameTables& tables = scene.objects.environment.Tables();
    tables.RemoveFromAllLayers(&item);
    tables.Layer(layer).Add(&item);
}

std::unique_ptr<CAnimation> Fade(GameScene& scene, float from, float to, float seconds, bool blocking = false) {
    return CAnimation::CreateScalar(Timing(scene), AnimationKind::Alpha, from, to, seconds, blocking, false, false);
}

std::unique_ptr<CAnimation> Grow(GameScene& scene, float from, float to, float seconds, bool back = false) {
    return CAnimation::CreateScalar(Timing(scene), AnimationKind::Scale, from, to, seconds, false, back, false);
}

std::unique_ptr<CAnimation> After(GameScene& scene, AnimationKind kind, float seconds = 0) {
    return CAnimation::CreateTimer(Timing(scene), kind, seconds);
}

// A text item of the font fitted to the height, centred at (x, y) in the overlay layer, that
// flies off on its own: it joins the animated-items list, which frees it when it is done.
CImage2D* NewFlyingText(GameScene& scene, CText2D* font, int height, const std::string& text, float x, float y) {
    auto item = std::make_unique<CImage2D>(scene.objects.images);
    if (font != nullptr) font->PrintToImageFit(*item, CText2D::kUnbounded, height, "%s", text.c_str());
    item->x = x;
    item->y = y;
    scene.objects.environment.Tables().Layer(kOverlayLayer).Add(item.get());
    return scene.objects.animatedImages.Add(std::move(item));
}

// The drum keyboard, the entered name and the limit it is typed against.
class NameEntryScreen {
public:
    NameEntryScreen(GameScene& scene, int row)
        : scene_(scene), objects_(scene.objects), row_(row), countdown_(*objects_.config.clock) {}
    ~NameEntryScreen() {
        objects_.cameraMoves.StopCameraMove(cameraMove_);
        for (CImage2D* item : {title_.get(), nameDisplay_.get()}) {
            if (item != nullptr) objects_.animatedImages.Forget(*item);
        }
    }
    NameEntryScreen(const NameEntryScreen&) = delete;
    NameEntryScreen& operator=(const NameEntryScreen&) = delete;

    void Open();
    void Run() { tavn::RunScreenFrames(objects_.environment, [this] { return Step(); }); }
    int Store(int32_t score);  // the row the name was stored in, or -1

private:
    void LightTheKeyboard();
    void PlaceKey(int key);
    void ShowTitleAndName();
    bool Step();
    bool Touched(int key, int x, int y) const;
    void HandleKey(int key);
    void PressDrum(int key);
    void Enter();
    void Delete();
    void TypeLetter(int key);
    void ShowName(const std::string& text);
    void FlyName(const std::string& text);
    void FlyLetter(char letter, size_t lengthBefore);
    void SetWideLabelsAlpha(float alpha);
    float KeyScale(int key) const { return PlaceDrumKey(key, kEntryCamera).scale; }

    GameScene& scene_;
    tavn::ProcessObjects& objects_;
    const int row_;                                   // the row the score will take
    std::array<CNode3D*, kDrumKeys> drums_{};         // "Drum keys" k, or none
    std::array<CImage2D*, kDrumKeys> labels_{};       // "Drum keys letter" k, or none
    std::unique_ptr<CImage2D> title_;                 // "Enter Highscore"
    std::unique_ptr<CImage2D> nameDisplay_;           // the name typed so far
    tavn::CameraMove* cameraMove_ = nullptr;          // the turn to the keyboard, while it runs
    tavn::Timer countdown_;                           // the time left to type
    std::string name_;                                // up to eight letters "A" to "Z"
    int deletions_ = 0;                               // presses of del, with or without a letter to delete
    bool highKeySound_ = true;                        // the letters' sound alternates
    bool finished_ = false;                           // entered or out of time
};

void NameEntryScreen::Open() {
    cameraMove_ = MoveCamera(scene_, kEntryCamera, kEntryCameraTarget, kEntryCameraSeconds);
    LightTheKeyboard();
    for (int key = 0; key < kDrumKeys; ++key) PlaceKey(key);
    ShowTitleAndName();
    countdown_.Set(kEntrySeconds, 0, true);
}

void NameEntryScreen::LightTheKeyboard() {
    tavn::Lights& lights = scene_.lights;
    lights.LightOn(kGameLights, kEntryLight);
    lights.SetLightPosition(kGameLights, kEntryLight, kEntryCamera - kEntryLightBehindCamera);
    lights.FadeLight(kGameLights, kEntryLight, kDark, kEntryLightColour, kEntryLightFadeIn);
}

// Each drum grows into its place; its label appears a little later.
void NameEntryScreen::PlaceKey(int key) {
    const DrumKeyPlacement place = PlaceDrumKey(key, kEntryCamera);
    drums_[key] = FindNamed<CNode3D>(objects_.media, kDrumKeyItem, key);
    labels_[key] = FindNamed<CImage2D>(objects_.media, kDrumKeyLabelItem, key);
    if (CNode3D* drum = drums_[key]) {
        drum->SetPosition(place.position.X, place.position.Y, place.position.Z);
        drum->SetUniformScale(place.scale);
        drum->SetRotation(place.tilt, 0, 0);
        drum->ClearAnimations();
        drum->animations.Append(Grow(scene_, kKeyGrowFrom, place.scale, kKeyGrowSeconds));
        drum->SetVisible(true);
        tavn::AnimationNodes::Animate(*drum);
        tavn::AnimationNodes::NodeAnimationStep(drum, tavn::AnimationList::kAll);
    }
    if (CImage2D* label = labels_[key]) {
        label->x = static_cast<float>(place.labelX);
        label->y = static_cast<float>(place.labelY);
        PutInLayer(scene_, *label, kEntryLayer);
        label->overScene = true;  // over its drum
        label->visible = true;
        objects_.animatedImages.ClearAnimations(*label);
        objects_.animatedImages.Append(*label, After(scene_, AnimationKind::Wait, kLabelWait));
        label->alpha = kEntryFaint;
        const float shown = key < kLetterKeys ? 1.0f : kWideLabelDim;
        objects_.animatedImages.Append(*label, Fade(scene_, kEntryFaint, shown, kLabelFadeSeconds));
        objects_.animatedImages.Animate(*label);
        objects_.animatedImages.ImageAnimationStep(label, tavn::AnimationList::kAll);
    }
}

void NameEntryScreen::ShowTitleAndName() {
    title_ = std::make_unique<CImage2D>(objects_.images);
    if (CText2D* font = scene_.Font(kOverlayFont)) font->PrintToImageFit(*title_, kTitleWidth, CText2D::kUnbounded, "Enter Highscore");
    title_->x = kTitleX;
    title_->y = kTitleY;
    nameDisplay_ = std::make_unique<CImage2D>(objects_.images);
    ShowName(kEmptyName);
    nameDisplay_->x = kNameX;
    nameDisplay_->y = kNameY;
    const std::pair<CImage2D*, float> fadeIns[] = {{title_.get(), kTitleFadeSeconds}, {nameDisplay_.get(), kNameFadeSeconds}};
    for (const auto& [item, seconds] : fadeIns) {
        item->overScene = true;  // the scene's backdrop covers the whole screen
        objects_.environment.Tables().Layer(kEntryLayer).Add(item);
        objects_.animatedImages.Append(*item, Fade(scene_, kEntryFaint, 1.0f, seconds));
        objects_.animatedImages.Animate(*item);
    }
}

bool NameEntryScreen::Step() {
    if (countdown_.Expired()) finished_ = true;
    const tavn::ButtonState& touch = objects_.input.left;
    if (touch.pressed && !finished_) {
        // Neighbouring drums may both take one touch.
        for (int key = 0; key < kDrumKeys; ++key) {
            if (Touched(key, touch.pressX, touch.pressY)) HandleKey(key);
        }
    }
    objects_.cameraMoves.StepCameraMove(cameraMove_);
    return !finished_;
}

bool NameEntryScreen::Touched(int key, int x, int y) const {
    if (const CImage2D* label = labels_[key]) {
        const tavn::PixelRect& drawn = label->DrawnRectangle();
        if (x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom) return true;
    }
    return drums_[key] != nullptr && drums_[key]->HitTest(x, y);
}

void NameEntryScreen::HandleKey(int key) {
    PressDrum(key);
    if (key == kEnterKey) {
        Enter();
    } else if (key == kDeleteKey) {
        Delete();
    } else {
        TypeLetter(key);
    }
}

// The drum dips and comes back, always from its own scale, so that quick presses never shrink it.
void NameEntryScreen::PressDrum(int key) {
    CNode3D* drum = drums_[key];
    if (drum == nullptr) return;
    drum->ClearAnimations();
    drum->animations.Append(Grow(scene_, KeyScale(key), KeyScale(key) - kKeyPressDepth, kKeyPressSeconds, true));
    tavn::AnimationNodes::Animate(*drum);
}

void NameEntryScreen::Enter() {
    const std::string shown = name_.empty() ? kNamelessShown : name_;
    if (name_.empty()) ShowName(shown);
    FlyName(shown);
    nameDisplay_->visible = false;
    if (CNode3D* drum = drums_[kEnterKey]) {
        drum->ClearAnimations();
        drum->SetUniformScale(KeyScale(kEnterKey) - kKeyPressDepth);
    }
    Play(scene_, "Enter key");
    if (tavn::IsOffensiveName(name_.c_str())) Play(scene_, "VeryBrave");
    finished_ = true;
}

void NameEntryScreen::Delete() {
    if (!name_.empty()) {
        name_.pop_back();
        Play(scene_, "Del key");
    }
    if (name_.empty()) {
        ShowName(kEmptyName);
        SetWideLabelsAlpha(kWideLabelDim);
    } else {
        ShowName(name_);
    }
    ++deletions_;
}

void NameEntryScreen::TypeLetter(int key) {
    if (name_.size() >= kMaxNameLength) return;
    const size_t lengthBefore = name_.size();
    name_ += static_cast<char>('A' + key);
    Play(scene_, "Drum");
    if (deletions_ < kDeletionsEndingExtensions) countdown_.Extend(kSecondsPerLetter);
    ShowName(name_);
    FlyLetter(name_.back(), lengthBefore);
    SetWideLabelsAlpha(1.0f);
    highKeySound_ = !highKeySound_;
    Play(scene_, highKeySound_ ? "Enter key(1)" : "Enter key(2)");
    nameDisplay_->visible = true;
}

void NameEntryScreen::ShowName(const std::string& text) {
    if (CText2D* font = scene_.Font(kHighScoreFont)) font->PrintToImageFit(*nameDisplay_, CText2D::kUnbounded, kNameHeight, "%s", text.c_str());
}

// The name shrinks and fades on its way to its row of the table.
void NameEntryScreen::FlyName(const std::string& text) {
    const CImage2D* row = FindNamed<CImage2D>(objects_.media, kHighScoreNameItem, row_);
    const vector3df from{nameDisplay_->x, nameDisplay_->y, 0};
    const vector3df to = row != nullptr ? vector3df{row->x, row->y, 0} : from;
    CImage2D* name = NewFlyingText(scene_, scene_.Font(kHighScoreFont), kNameHeight, text, from.X, from.Y);
    tavn::AnimationImages& animated = objects_.animatedImages;
    animated.Append(*name, Grow(scene_, name->scaleX, kNameFlightScale, kNameFlightSeconds));
    animated.Append(*name, Fade(scene_, 1.0f, kTableFaint, kNameFlightFadeSeconds));
    animated.Append(*name, CAnimation::Create(Timing(scene_), AnimationKind::Move, from, to, kNameFlightSeconds, true, false, false));
    animated.Append(*name, After(scene_, AnimationKind::Hide));
    animated.Append(*name, After(scene_, AnimationKind::DeleteWhenDone));
    animated.Animate(*name);
}

// The letter bursts from its place at the end of the name: the name's width shared evenly by
// its letters.
void NameEntryScreen::FlyLetter(char letter, size_t lengthBefore) {
    const float width = static_cast<float>(nameDisplay_->Width()) * nameDisplay_->scaleX;
    const float x = nameDisplay_->x + width / 2 - width / static_cast<float>(lengthBefore + 1) / 2;
    CImage2D* flying = NewFlyingText(scene_, scene_.Font(kHighScoreFont), kLetterHeight, std::string(1, letter), x, nameDisplay_->y);
    tavn::AnimationImages& animated = objects_.animatedImages;
    animated.Append(*flying, Grow(scene_, kLetterScaleFrom, kLetterScaleTo, kLetterFlightSeconds));
    animated.Append(*flying, Fade(scene_, kLetterAlphaFrom, kEntryFaint, kLetterFlightSeconds, true));
    animated.Append(*flying, After(scene_, AnimationKind::DeleteWhenDone));
    animated.Animate(*flying);
}

void NameEntryScreen::SetWideLabelsAlpha(float alpha) {
    for (const int key : {kDeleteKey, kEnterKey}) {
        if (labels_[key] != nullptr) labels_[key]->alpha = alpha;
    }
}

int NameEntryScreen::Store(int32_t score) {
    tavn::Lights& lights = scene_.lights;
    lights.FadeLight(kGameLights, kEntryLight, lights.GetLightColour(kGameLights, kEntryLight), kDark, kEntryLightFadeOut);
    const tavn::HighScoreEntry* entry = objects_.highScores.Add(name_.c_str(), score, 0);
    objects_.cameraMoves.StopCameraMove(cameraMove_);
    for (int key = 0; key < kDrumKeys; ++key) {
        if (CImage2D* label = labels_[key]) {
            objects_.animatedImages.ClearAnimations(*label);
            label->visible = false;
        }
        if (CNode3D* drum = drums_[key]) {
            drum->ClearAnimations();
            drum->SetVisible(false);
        }
    }
    return entry != nullptr ? objects_.highScores.PositionOf(entry) : -1;
}

// The title and the ten rows of the table, shown in the layer of the screen that called, over a
// camera tilted up to the board.
class HighScoreTableScreen {
public:
    HighScoreTableScreen(GameScene& scene, int highlightRow)
        : scene_(scene), objects_(scene.objects), highlightRow_(highlightRow) {
        if (irr::scene::ICameraSceneNode* camera = Camera(scene)) {
            cameraPosition_ = camera->getPosition();
            cameraTarget_ = camera->getTarget();
        }
        title_ = FindNamed<CImage2D>(objects_.media, kHighScoreTitleItem, 0);
        for (int row = 0; row < kHighScoreRows; ++row) {
            rows_[row] = {FindNamed<CImage2D>(objects_.media, kHighScoreNameItem, row),
                          FindNamed<CImage2D>(objects_.media, kHighScoreScoreItem, row),
                          FindNamed<CImage2D>(objects_.media, kHighScoreDateItem, row)};
        }
    }
    ~HighScoreTableScreen() { objects_.cameraMoves.StopCameraMove(cameraMove_); }
    HighScoreTableScreen(const HighScoreTableScreen&) = delete;
    HighScoreTableScreen& operator=(const HighScoreTableScreen&) = delete;

    void TiltUp() { cameraMove_ = MoveCamera(scene_, kTableCamera, kTableCameraTarget, kTableCameraSeconds); }
    void Show(bool fadeIn);
    void WaitForTouch(bool moveBack);
    void FadeAway();

private:
    // A row's three texts: name, score and date.
    using RowItems = std::array<CImage2D*, 3>;

    void ShowItem(CImage2D& item, float delay, float fadeSeconds, bool fadeIn);
    bool Step(bool moveBack);
    void FadeOut(CImage2D& item);

    GameScene& scene_;
    tavn::ProcessObjects& objects_;
    const int highlightRow_;                   // the row whose name blinks, or -1
    vector3df cameraPosition_;                 // where the camera was, to go back to
    vector3df cameraTarget_;
    CImage2D* title_ = nullptr;                // "HighScore Title", or none
    std::array<RowItems, kHighScoreRows> rows_{};  // by row; an item may be none
    tavn::CameraMove* cameraMove_ = nullptr;   // the tilt up or the way back, while it runs
    tavn::Timer timeOut_{*objects_.config.clock};
    tavn::Timer minimum_{*objects_.config.clock};
    bool closing_ = false;                     // touched or timed out; the camera returns
};

// The texts are laid out in the calling screen's layer already; rows fade in one after another,
// each a fifth of a second after the one above.
void HighScoreTableScreen::Show(bool fadeIn) {
    if (title_ != nullptr) ShowItem(*title_, 0, kTitleFadeInSeconds, fadeIn);
    for (int row = 0; row < kHighScoreRows; ++row) {
        for (CImage2D* item : rows_[row]) {
            if (item != nullptr) ShowItem(*item, static_cast<float>(row + 1) * kRowDelayStep, kRowFadeInSeconds, fadeIn);
        }
    }
}

void HighScoreTableScreen::ShowItem(CImage2D& item, float delay, float fadeSeconds, bool fadeIn) {
    objects_.animatedImages.ClearAnimations(item);
    item.overScene = true;  // over the board
    if (fadeIn) {
        if (delay > 0) objects_.animatedImages.Append(item, After(scene_, AnimationKind::Wait, delay));
        item.alpha = kTableFaint;
        objects_.animatedImages.Append(item, Fade(scene_, kTableFaint, 1.0f, fadeSeconds));
        objects_.animatedImages.Animate(item);
    }
    item.visible = true;
}

void HighScoreTableScreen::WaitForTouch(bool moveBack) {
    const bool highlighted = highlightRow_ >= 0;
    timeOut_.Set(highlighted ? kHighlightedTimeOutSeconds : kTimeOutSeconds, 0, true);
    if (highlighted) {
        Play(scene_, "New score wolf");
    } else {
        Play(scene_, objects_.services.Random(2) != 0 ? "Wolf1" : "Wolf2");
    }
    minimum_.Set(kMinimumSeconds, 0, true);
    tavn::RunScreenFrames(objects_.environment, [this, moveBack] { return Step(moveBack); });
}

// Touches before the minimum time are dropped; the time-out counts as a touch.
bool HighScoreTableScreen::Step(bool moveBack) {
    if (!closing_) {
        const bool touched = objects_.input.left.pressed || timeOut_.Expired();
        if (touched && minimum_.Expired()) {
            objects_.cameraMoves.StopCameraMove(cameraMove_);
            if (highlightRow_ < 0 && moveBack) cameraMove_ = MoveCamera(scene_, cameraPosition_, cameraTarget_, kTableCameraSeconds);
            closing_ = true;
        }
    }
    objects_.cameraMoves.StepCameraMove(cameraMove_);
    return !closing_ || cameraMove_ != nullptr;
}

// The rows fade in the overlay layer, so that they fade over whatever screen comes next.
void HighScoreTableScreen::FadeAway() {
    if (title_ != nullptr) FadeOut(*title_);
    for (const RowItems& items : rows_) {
        for (CImage2D* item : items) {
            if (item == nullptr) continue;
            FadeOut(*item);
            PutInLayer(scene_, *item, kOverlayLayer);
        }
    }
    objects_.cameraMoves.StopCameraMove(cameraMove_);
}

void HighScoreTableScreen::FadeOut(CImage2D& item) {
    objects_.animatedImages.ClearAnimations(item);
    objects_.animatedImages.Append(item, Fade(scene_, 1.0f, kTableFaint, kFadeAwaySeconds, true));
    objects_.animatedImages.Append(item, After(scene_, AnimationKind::Hide));
    objects_.animatedImages.Animate(item);
}

}  // namespace

int EnterHighScore(GameScene& scene, uint32_t score) {
    scene.objects.environment.Tables().SetCurrentLayer(kEntryLayer);
    scene.lights.LightOn(kGameLights, kCardsLight);
    const int row = scene.objects.highScores.PositionForScore(TableScore(score));
    if (row < 0 || row >= kHighScoreRows) return -1;
    NameEntryScreen screen(scene, row);
    screen.Open();
    screen.Run();
    return screen.Store(TableScore(score));
}

void ShowHighScores(GameScene& scene, int highlightRow, bool tiltUp, bool moveBack, bool waitForTouch, bool renderTexts) {
    HighScoreTableScreen screen(scene, highlightRow);
    if (tiltUp) screen.TiltUp();
    if (renderTexts) {
        RenderHighScoreTexts(scene, highlightRow);
    } else {
        LayOutHighScoreTexts(scene, highlightRow);
    }
    screen.Show(waitForTouch);
    if (!waitForTouch) return;
    screen.WaitForTouch(moveBack);
    screen.FadeAway();
}

}  // namespace wyndale
