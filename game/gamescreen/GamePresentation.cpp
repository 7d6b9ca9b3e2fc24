/*
 * Turns game events into values for the scene view: card world positions around the game camera,
 * light fades, animation specs, overlay words and their letter layout, target labels, money texts
 * and floating score texts. Everything here is built from arguments and constants, except
 * TotalUpStart, which draws from the given generator. Every floating text ends with a
 * DeleteWhenDone step.
 */
#include "game/gamescreen/GamePresentation.h"

#include "game/cards/TableauLayout.h"
#include "game/scene/SceneNames.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <cstdio>

namespace wyndale {
namespace {

using tavn::AnimationKind;

constexpr int kLetterGap = 4;            // between two shown letters of an overlay word
constexpr float kLetterBob = 17;         // a round letter bobs this far up and down
constexpr float kLetterMargin = 10;      // an overlay word keeps this clear of the screen's sides
constexpr int kMostStartDraws = 100000;  // a "TOTAL UP" start that never falls off the screen gives up

// Every world position in this file is an offset from the game camera's X and Y.
const float kCx = kGameCamera.position.X;
const float kCy = kGameCamera.position.Y;

std::string Number(long long value) { return std::to_string(value); }

FloatingText Text(const char* font, int size, FontColours before, ColoursAfter after, std::string words) {
    FloatingText text;
    text.font = font;
    text.size = size;
    text.before = before;
    text.after = after;
    text.text = std::move(words);
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Rows are counted from the bottom. For example, rowsBelow 2 and column 1 give x = kCx - 6.2, y =
// kCy + 3.25 and z = -59.3. Each row up moves half a column (1.24) to the right, so the rows
// stagger.
Vector3 TableauPosition(int position) {
    const TableauLayout& layout = TableauLayout::Get();
    const int rowsBelow = kGridRows - 1 - layout.Row(position);
    return {kCx - 11.16F + static_cast<float>(rowsBelow) * 1.24F + static_cast<float>(layout.Column(position)) * 2.48F,
            kCy - 0.75F + static_cast<float>(rowsBelow) * 2.0F, -60.0F + static_cast<float>(rowsBelow) * 0.35F};
}

// For example, two places after kFirstWastePosition with lift 0.5 gives x = kCx + 2 * kStockStep,
// y = kCy - 6.125 and z = -58.948. The 0.001 z step keeps neighbouring stock cards from sharing a
// depth.
Vector3 StockPosition(int dealPosition, float lift) {
    const auto step = static_cast<float>(dealPosition - kFirstWastePosition);
    return {kCx + kStockStep * step, kCy - 5.625F - lift, -58.95F + 0.001F * step};
}

LightFade CardLightFade(CardLight when) {
    switch (when) {
        case CardLight::GameStart: return {{2.5F, 2.5F, 2.5F, 1}, 1.0F};
        case CardLight::PrizeOffered: return {{0.65F, 0.65F, 0.65F, 1}, 2.0F};
        case CardLight::Gambled: return {{2.5F, 2.5F, 2.5F, 1}, 1.25F};
        case CardLight::PrizePaid: return {{0.5F, 0.5F, 0.5F, 1}, 0.5F};
        case CardLight::GameEnd: return {{0.25F, 0.25F, 0.25F, 1}, 1.0F};
        case CardLight::CameraBack: return {{0, 0, 0, 1}, 1.0F};
    }
    // A value outside the enum gives a default-built LightFade.
    return {};
}

// Answer 0 sits 5.5 to the left of the camera, and any other answer sits 5.5 to the right.
Vector3 AnswerDrumPosition(int answer) { return {kCx + (answer == 0 ? -5.5F : 5.5F), kCy - 1.75F, -65.0F}; }

// The timer turns red below kLowTicks ticks.
uint32_t TimerColour(int ticksLeft) { return ticksLeft < kLowTicks ? kRed : kGreen; }

// The same value is used on all three axes, as a scale or alpha needs.
AnimationSpec Scalar(AnimationKind kind, float from, float to, float seconds, bool blocking, bool back, bool loop) {
    return {kind, {from, from, from}, {to, to, to}, seconds, blocking, back, loop};
}

// A Timed step has no from or to values and is always blocking.
AnimationSpec Timed(AnimationKind kind, float seconds) { return {kind, {}, {}, seconds, true}; }

AnimationSpec PulseOf(Pulse item) {
    switch (item) {
        case Pulse::Score: return Scalar(AnimationKind::Scale, 1.15F, 1, 0.2F, false, true);
        case Pulse::TimerFrame: return Scalar(AnimationKind::Scale, 1, 1.25F, 0.2F, false, true);
        case Pulse::TimerCount: return Scalar(AnimationKind::Scale, 0.85F, 1, 0.2F, false, true);
        case Pulse::CardCount: return Scalar(AnimationKind::Scale, 1, 1.25F, 0.2F, false, true);
        case Pulse::Target: return Scalar(AnimationKind::Scale, 1, 1.5F, 0.5F, false, true);
        case Pulse::Prize: return Scalar(AnimationKind::Scale, 1, 1.25F, 0.75F, false, true, true);
    }
    return {};
}

// The word starts half its total width left of the design centre. Each non-blank character gets a
// letter at the current x and moves x on by the 4-pixel gap, and every character, blank or not,
// also adds its width when one is given. For example, "AB" with total width 60 and widths {20, 20}
// places A at kDesignWidth/2 - 30 and B 24 further on.
std::vector<PlacedLetter> PlaceLetters(const std::string& text, int totalWidth, const std::vector<int>& widths) {
    std::vector<PlacedLetter> letters;
    int x = kDesignWidth / 2 - totalWidth / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsBlank(text[i])) {
            const int index = static_cast<int>(i);
            letters.push_back({index, static_cast<float>(x), 2 * index});
            x += kLetterGap;
        }
        if (i < widths.size()) x += widths[i];
    }
    return letters;
}

// The span runs from the leftmost to the rightmost letter edge, taking each letter's x as its
// middle with half its width on either side. A character with no width counts as zero wide, and
// empty or all-blank text gives a default span.
LetterSpan SpanOfLetters(const std::string& text, int totalWidth, const std::vector<int>& widths) {
    const std::vector<PlacedLetter> letters = PlaceLetters(text, totalWidth, widths);
    if (letters.empty()) return {};
    LetterSpan span{letters.front().x, letters.front().x};
    for (const PlacedLetter& letter : letters) {
        const size_t item = static_cast<size_t>(letter.item);
        const float half = item < widths.size() ? static_cast<float>(widths[item]) / 2 : 0;
        span.left = std::min(span.left, letter.x - half);
        span.right = std::max(span.right, letter.x + half);
    }
    return span;
}

// For example, a reach of 450 against a room of 390 turns a height of 100 into 86.
int LetterHeightOnScreen(int height, LetterSpan span) {
    const float centre = static_cast<float>(kDesignWidth) / 2;
    const float reach = std::max(centre - span.left, span.right - centre);
    const float room = centre - kLetterMargin;
    return reach <= room ? height : static_cast<int>(static_cast<float>(height) * room / reach);
}

std::string RoundText(int round) { return "ROUND " + Number(round); }

// The letter bobs at its own x between kRoundLetterY - 17 and + 17, over 1 second, looping.
AnimationSpec RoundLetterBob(float x) {
    const auto y = static_cast<float>(kRoundLetterY);
    return {AnimationKind::Bob, {x, y - kLetterBob, 0}, {x, y + kLetterBob, 0}, 1.0F, false, false, true};
}

// Draws are never negative, so a point counts as off screen only past the design width or height
// by more than half the text's size. After kMostStartDraws failed draws, the start falls back to
// one full text size beyond both.
ScreenPoint TotalUpStart(int width, int height, tavn::RandomGenerator& random) {
    const auto onScreen = [&](int s, int t) {
        return 2 * s >= -width && 2 * s <= 2 * kDesignWidth + width && 2 * t >= -height &&
               2 * t <= 2 * kDesignHeight + height;
    };
    for (int draw = 0; draw < kMostStartDraws; ++draw) {
        const auto s = static_cast<int>(random.Next(static_cast<uint32_t>(width + 816)));
        const auto t = static_cast<int>(random.Next(static_cast<uint32_t>(height + 616)));
        if (!onScreen(s, t)) return {s, t};
    }
    return {kDesignWidth + width, kDesignHeight + height};
}

// The word flies to its place in 0.5 seconds while fading in over 0.25 seconds.
AnimationSpecs TotalUpFlight(ScreenPoint from, ScreenPoint to) {
    const Vector3 start{static_cast<float>(from.x), static_cast<float>(from.y), 0};
    const Vector3 end{static_cast<float>(to.x), static_cast<float>(to.y), 0};
    return {{AnimationKind::Move, start, end, 0.5F}, Scalar(AnimationKind::Alpha, 0.01F, 1, 0.25F)};
}

Overlay OverlayOf(Message message) {
    switch (message) {
        case Message::TimeOut: return {"TIME OUT", 700, 300, kOverlayPoint};
        case Message::Cleared: return {"CLEARED", 700, 300, kOverlayPoint};
        case Message::NoMorePlays: return {"NO MORE PLAYS", 700, 300, kOverlayPoint};
        case Message::TryAgain: return {"TRY AGAIN", 500, 300, kOverlayPoint};
        case Message::GameOver: return {"GAME OVER", 700, 300, kOverlayPoint};
        case Message::Congratulations: return {"CONGRATULATIONS", 700, 300, kCongratulationsPoint};
    }
    // A message outside the enum gives an empty overlay at the usual point.
    return {"", 0, 0, kOverlayPoint};
}

AnimationSpecs OverlayAnimations(Message message) {
    // Only Cleared and GameOver fade in, and Cleared waits 0.5 seconds first. Other messages get
    // no animations.
    if (message == Message::Cleared) {
        return {Timed(AnimationKind::Wait, 0.5F), Scalar(AnimationKind::Alpha, 0.01F, 1, 0.25F, true)};
    }
    if (message == Message::GameOver) return {Scalar(AnimationKind::Alpha, 0.001F, 1, 1.0F)};
    return {};
}

TargetLabels QualifyLabels() { return {"Target Score", 42, "to Qualify", 42}; }

TargetLabels PrizeTargetLabels(int32_t prize) { return {"Target Score", 42, tavn::FormatMoney("for %s", prize), 42}; }

// Outside prize mode both lines read "Qualified". In prize mode both lines show the available
// prize, the first at size 46.
TargetLabels QualifiedLabels(bool prizeMode, int32_t prize) {
    if (!prizeMode) return {"Qualified", 46, "Qualified", 42};
    const std::string available = tavn::FormatMoney("%s Available", prize);
    return {available, 46, available, 42};
}

std::string OfferText(int32_t prize) { return tavn::FormatMoney("Offer Prize %s", prize); }

std::string WinText(int32_t amount) { return tavn::FormatMoney("You've won %s", amount); }

std::string GameOverLine(uint32_t score, int bestRun) {
    return "Score " + tavn::FormatThousands(static_cast<int32_t>(score)) + "  Best Run " + Number(bestRun);
}

FloatingText PlayPointsText(uint32_t points, bool towerBonus) {
    FloatingText text = Text(kCardScoreFont, 0, FontColours::Current, ColoursAfter::Keep, Number(points));
    text.start = TextStart::Card;
    text.stepAtOnce = true;
    // The points rise 75 over 1.5 seconds. A tower bonus fades from full over 3 seconds, and other
    // points fade from 0.75 over 1.5 seconds.
    text.animations = {{AnimationKind::Move, {}, {0, 75, 0}, 1.5F, false, false, false, true},
                       towerBonus ? Scalar(AnimationKind::Alpha, 1, 0.01F, 3.0F, true)
                                  : Scalar(AnimationKind::Alpha, 0.75F, 0.01F, 1.5F, true),
                       Timed(AnimationKind::DeleteWhenDone)};
    return text;
}

FloatingText PlayScoreText(uint32_t score, bool belowTarget) {
    // A score below the target starts grey-white.
    FloatingText text = Text(kGameFont, 96, belowTarget ? FontColours::GreyWhite : FontColours::Current, ColoursAfter::RedYellow,
                      Number(score));
    text.start = TextStart::ScoreItem;
    text.stepAtOnce = true;
    text.animations = {Scalar(AnimationKind::Scale, 0.425F, 1.5F, 0.75F), Scalar(AnimationKind::Alpha, 0.6F, 0.01F, 0.75F, true),
                       Timed(AnimationKind::DeleteWhenDone)};
    return text;
}

FloatingText BonusScoreText(uint32_t score) {
    FloatingText text = Text(kGameFont, 96, FontColours::Current, ColoursAfter::Keep, Number(score));
    text.start = TextStart::ScoreItem;
    text.animations = {Scalar(AnimationKind::Scale, 0.05F, 1.25F, 0.5F), Scalar(AnimationKind::Alpha, 0.3F, 0.001F, 0.5F, true),
                       Timed(AnimationKind::DeleteWhenDone)};
    return text;
}

FloatingText PenaltyScoreText(uint32_t score) {
    FloatingText text = Text(kGameFont, 96, FontColours::Current, ColoursAfter::BlackWhite, Number(score));
    text.start = TextStart::ScoreItem;
    text.stepAtOnce = true;
    text.animations = {Scalar(AnimationKind::Scale, 0.425F, 1.5F, 0.25F), Scalar(AnimationKind::Alpha, 0.6F, 0.01F, 0.25F, true),
                       Timed(AnimationKind::DeleteWhenDone)};
    return text;
}

FloatingText PenaltyCardText(uint32_t deduction) {
    FloatingText text = Text(kCardScoreFont, 0, FontColours::RedBlack, ColoursAfter::Keep, "-" + Number(deduction));
    text.start = TextStart::Card;
    text.stepAtOnce = true;
    text.animations = {{AnimationKind::Move, {}, {0, 125, 0}, 1.5F, false, false, false, true},
                       Scalar(AnimationKind::Alpha, 0.75F, 0.01F, 1.5F, true), Timed(AnimationKind::DeleteWhenDone)};
    return text;
}

FloatingText TimeBonusText(uint32_t points) {
    FloatingText text = Text(kGameFont, 0, FontColours::Current, ColoursAfter::Keep, Number(points));
    text.stepAtOnce = true;
    text.animations = {Scalar(AnimationKind::Scale, 1, 0.5F, 0.4F), Scalar(AnimationKind::Alpha, 1, 0.1F, 0.4F, true),
                       Timed(AnimationKind::DeleteWhenDone)};
    return text;
}

FloatingText CardBonusText(uint32_t points) {
    FloatingText text = TimeBonusText(points);
    // This matches the time bonus text except that it fades to 0.01 instead of 0.1.
    text.animations[1] = Scalar(AnimationKind::Alpha, 1, 0.01F, 0.4F, true);
    return text;
}

FloatingText GameOverText(uint32_t score, int bestRun) {
    FloatingText text = Text(kEdmundsFont, 0, FontColours::Current, ColoursAfter::Keep, GameOverLine(score, bestRun));
    text.fitWidth = 400;
    text.fitHeight = -1;
    text.start = TextStart::Fixed;
    text.at = kScoreLinePoint;
    text.blink = 0.25F;
    // The text fades in over 1 second, waits 1.5, shows, waits 2 more, then fades out in 0.5
    // seconds.
    text.animations = {Scalar(AnimationKind::Alpha, 0.001F, 1, 1.0F), Timed(AnimationKind::Wait, 1.5F), Timed(AnimationKind::Show),
                       Timed(AnimationKind::Wait, 2.0F), Scalar(AnimationKind::Alpha, 1, 0.001F, 0.5F, true),
                       Timed(AnimationKind::DeleteWhenDone)};
    return text;
}

FloatingText WinningText(int32_t amount) {
    FloatingText text = Text(kEdmundsFont, 0, FontColours::Current, ColoursAfter::Keep, WinText(amount));
    text.fitWidth = -1;
    text.fitHeight = 75;
    text.start = TextStart::Fixed;
    text.at = kWinTextPoint;
    text.blink = 0.25F;
    // The text waits 2.75 seconds, then hides over 1 second.
    text.animations = {Timed(AnimationKind::Wait, 2.75F), Timed(AnimationKind::Hide, 1.0F), Timed(AnimationKind::DeleteWhenDone)};
    return text;
}

}  // namespace wyndale
