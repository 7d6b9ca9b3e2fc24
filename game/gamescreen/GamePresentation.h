// The look of the game screen as values: the game camera, where the cards lie and how they turn,
// the light fades, where the messages and answers stand, the letters of the overlay words, the
// target labels and every floating text with its font, colours and animation list. Pure values
// and functions, without a scene, so that each can be checked on its own; the scene view turns
// them into items, nodes and animations.
#pragma once

#include "base/RandomGenerator.h"
#include "core/IrrlichtApi.h"
#include "scene/CAnimation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wyndale {

using Vector3 = irr::core::vector3df;

// The game view's camera.
struct CameraView {
    Vector3 position;
    Vector3 target;
    float fieldOfView = 0;  // radians
};
inline const CameraView kGameCamera{{40.441F, 8.149F, -104.997F}, {40.441F, 17.649F, 156.193F}, 0.42336473F};
constexpr float kCameraInSeconds = 1.0F;    // into the game view at game start
constexpr float kCameraBackSeconds = 0.75F; // back to the saved camera after a game without a high score

constexpr float kCardScale = 0.775F;                 // every card object's uniform scale
inline const Vector3 kFaceUp{0, 0, 0};
inline const Vector3 kTableauFaceDown{180, 0, 0};    // a covered tableau card
inline const Vector3 kStockFaceDown{0, 180, 0};      // a stock card
constexpr float kStockStep = 0.2F;                   // the stock fans out to the right by this much per card
constexpr float kStockLiftRange = 0.25F;             // a stock card lies up to this much higher, at random

// Where tableau card object 0..27 lies.
Vector3 TableauPosition(int position);
// Where stock card at deal position 28..50 lies; `lift` is its random height, 0..kStockLiftRange.
Vector3 StockPosition(int dealPosition, float lift);

// A light of group "Game" fading to a colour.
struct LightFade {
    irr::video::SColorf to;
    float seconds = 0;
};
enum class CardLight { GameStart, PrizeOffered, Gambled, PrizePaid, GameEnd, CameraBack };
LightFade CardLightFade(CardLight when);
inline const irr::video::SColorf kDarkLight{0, 0, 0, 0};   // the card light's start at game start
inline const Vector3 kAnswerLightOffset{0, 0.5F, -8};      // the light "General" over a drum

// Design-screen points and rectangles (edges included).
struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
struct ScreenRect {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr ScreenRect kHintArea{710, 469, 799, 599};        // the fire at the bottom right
constexpr ScreenRect kStockArea{286, 453, 497, 583};
constexpr ScreenPoint kOverlayPoint{400, 340};
constexpr ScreenPoint kCongratulationsPoint{400, 325};
constexpr ScreenPoint kTakeDeckPoint{400, 350};
constexpr ScreenPoint kAcceptPoint{200, 435};
constexpr ScreenPoint kRejectPoint{550, 435};
constexpr ScreenPoint kPrizePoint{400, 150};
constexpr ScreenPoint kCollectPoint{400, 280};
constexpr ScreenPoint kYesPoint{200, 400};
constexpr ScreenPoint kNoPoint{600, 400};
constexpr ScreenPoint kScoreLinePoint{400, 410};
constexpr ScreenPoint kWinTextPoint{400, 380};
constexpr float kCardCountX = 400;
constexpr float kDeckOfferAlpha = 0.75F;
constexpr float kTakeDeckBlink = 0.5F;

// The two drums of the answers ("YES" 0, "NO" 1) and their tilt before the random part.
Vector3 AnswerDrumPosition(int answer);
constexpr float kDrumTilt[2] = {312.597F, 315.597F};
constexpr float kDrumTiltJitter[2] = {7, 3};        // random fraction upper bounds, thousandths

inline const Vector3 kSmokePoint{52.646F, 0.475F, -58.964F};  // the hint smoke over the fire

// The tomahawk beside the game timer.
constexpr float kTomahawkScale = 0.65F;
constexpr float kTomahawkPulseScale = 1.2F;
inline const Vector3 kTomahawkThrowSpin{280, 0, 0};
constexpr float kTomahawkThrowSpinSeconds = 0.5F;
constexpr float kTomahawkFlightSeconds = 1.5F;
inline const Vector3 kTomahawkFlightDrop{0, 1.6F, 0};   // below the camera

// The game timer's text colour: green, red in the last ticks.
constexpr int kLowTicks = 15;
uint32_t TimerColour(int ticksLeft);
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF4B4B4B;
constexpr uint32_t kBlack = 0xFF000000;

// A card's colour flash: towards the colour and back.
struct CardFlash {
    Vector3 to;
    float seconds;
};
inline const CardFlash kHintFlash{{0, 125, 0}, 0.375F};
inline const CardFlash kPenaltyFlash{{128, 0, 0}, 0.25F};

// One animation of a list, as it is to be made.
struct AnimationSpec {
    tavn::AnimationKind kind = tavn::AnimationKind::None;
    Vector3 from;
    Vector3 to;
    float seconds = 0;
    bool blocking = false;
    bool back = false;
    bool loop = false;
    bool relative = false;  // from and to are offsets from the item's place when the list is made
};
// A scalar path: (from, from, from) to (to, to, to).
AnimationSpec Scalar(tavn::AnimationKind kind, float from, float to, float seconds, bool blocking = false, bool back = false,
                     bool loop = false);
AnimationSpec Timed(tavn::AnimationKind kind, float seconds = 0);
using AnimationSpecs = std::vector<AnimationSpec>;

// A pulse of an item of the score panel and the prize.
enum class Pulse { Score, TimerFrame, TimerCount, CardCount, Target, Prize };
AnimationSpec PulseOf(Pulse item);

// A letter of an overlay word printed one letter per item.
struct PlacedLetter {
    int item = 0;      // "Multichar String" item, the character's index in the text
    float x = 0;       // its place
    int bobAhead = 0;  // steps its bob is advanced
};
// The letters of the word laid from x = 400 - width / 2 on, with each character's printed width
// (spaces too); blanks take their width but no item. Shown letters stand 4 pixels further apart.
std::vector<PlacedLetter> PlaceLetters(const std::string& text, int totalWidth, const std::vector<int>& widths);
// The part of the screen's width that a word's letters cover, laid by PlaceLetters and each drawn
// centred on its place.
struct LetterSpan {
    float left = 0;
    float right = 0;
};
LetterSpan SpanOfLetters(const std::string& text, int totalWidth, const std::vector<int>& widths);
// The height at which a word that spans `span` when printed at `height` keeps within the screen's
// margins: `height` itself when it does already.
int LetterHeightOnScreen(int height, LetterSpan span);
std::string RoundText(int round);
inline const char* kTotalUpText = "TOTAL UP";
constexpr int kRoundLetterHeight = 250;
constexpr int kRoundLetterY = 250;
constexpr float kRoundLetterAlpha = 0.4F;
constexpr int kTotalUpHeight = 275;
constexpr int kTotalUpY = 300;
// The bob of a round letter at x.
AnimationSpec RoundLetterBob(float x);
// Where a "TOTAL UP" letter flies in from: drawn until it lies off the screen by the letter's size.
ScreenPoint TotalUpStart(int width, int height, tavn::RandomGenerator& random);
AnimationSpecs TotalUpFlight(ScreenPoint from, ScreenPoint to);

// The overlay messages and their limits.
struct Overlay {
    const char* text;
    int maxWidth;
    int maxHeight;
    ScreenPoint at;
};
enum class Message { TimeOut, Cleared, NoMorePlays, TryAgain, GameOver, Congratulations };
Overlay OverlayOf(Message message);
AnimationSpecs OverlayAnimations(Message message);  // empty: shown at once at alpha 1

// The two lines under the target.
struct TargetLabels {
    std::string top;
    int topHeight;
    std::string bottom;
    int bottomHeight;
};
TargetLabels QualifyLabels();
TargetLabels PrizeTargetLabels(int32_t prize);
TargetLabels QualifiedLabels(bool prizeMode, int32_t prize);

// The texts of the prize offer and the payment.
std::string OfferText(int32_t prize);
std::string WinText(int32_t amount);
std::string GameOverLine(uint32_t score, int bestRun);
constexpr int kOfferTextWidth = 750;

// A text that appears, moves or fades, and goes.
enum class TextStart { Default, Card, ScoreItem, Fixed };
enum class FontColours { Current, GreyWhite, RedBlack };  // set before the print
enum class ColoursAfter { Keep, RedYellow, BlackWhite };
struct FloatingText {
    const char* font = nullptr;
    int size = 0;                 // 0: the font's current size
    FontColours before = FontColours::Current;
    ColoursAfter after = ColoursAfter::Keep;
    std::string text;
    int fitWidth = 0;             // fitted printing (-1 no limit) when either is not 0
    int fitHeight = 0;
    TextStart start = TextStart::Default;
    ScreenPoint at;               // for TextStart::Fixed, and the offset from a card or the score
    float blink = 0;
    bool stepAtOnce = false;      // the first animation step is run at once
    AnimationSpecs animations;
};
FloatingText PlayPointsText(uint32_t points, bool towerBonus);
FloatingText PlayScoreText(uint32_t score, bool belowTarget);
FloatingText BonusScoreText(uint32_t score);
FloatingText PenaltyScoreText(uint32_t score);
FloatingText PenaltyCardText(uint32_t deduction);
FloatingText TimeBonusText(uint32_t points);
FloatingText CardBonusText(uint32_t points);
FloatingText GameOverText(uint32_t score, int bestRun);
FloatingText WinningText(int32_t amount);

}  // namespace wyndale
