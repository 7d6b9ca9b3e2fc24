/*
 * Tests the game screen's presentation helpers as free functions on fixed inputs, with no scene or
 * window. They cover card places in 3D measured from the camera point (kCx, kCy), letter placement
 * and scaling for the 800-wide screen, label and message texts, the timer colour, floating-text
 * animation lists, card-light fades and touch areas. The one random draw uses a seeded generator,
 * so every run sees the same values.
 */
#include "game/gamescreen/GamePresentation.h"

#include "game/cards/TableauLayout.h"

#include <gtest/gtest.h>

namespace wyndale {
namespace {

using tavn::AnimationKind;

// Camera X and Y; tableau, stock and drum places are checked as offsets from these.
constexpr float kCx = 40.441F;
constexpr float kCy = 8.149F;

TEST(GamePresentationTest, TableauRowsLieWhereTheLayoutSays) {
    struct Case {
        int position;
        float x, y, z;
    };
    // Rows hold 3, 6, 9 and 10 cards (positions 0, 3, 9 and 18 start them). Each row lies 2 lower
    // in Y and 0.35 further in Z than the one before. X steps are multiples of 2.48, and each row
    // starts 1.24 further left: 33.001, 31.761, 30.521, 29.281.
    const Case cases[] = {
        {0, 33.001F, kCy + 5.25F, -58.95F}, {1, 40.441F, kCy + 5.25F, -58.95F}, {2, 47.881F, kCy + 5.25F, -58.95F},
        {3, 31.761F, kCy + 3.25F, -59.3F},  {8, 49.121F, kCy + 3.25F, -59.3F},  {9, 30.521F, kCy + 1.25F, -59.65F},
        {17, 50.361F, kCy + 1.25F, -59.65F}, {18, 29.281F, kCy - 0.75F, -60.0F}, {27, 51.601F, kCy - 0.75F, -60.0F},
    };
    for (const Case& c : cases) {
        const Vector3 place = TableauPosition(c.position);
        EXPECT_NEAR(place.X, c.x, 1e-3) << c.position;
        EXPECT_NEAR(place.Y, c.y, 1e-3) << c.position;
        EXPECT_NEAR(place.Z, c.z, 1e-3) << c.position;
    }
}

TEST(GamePresentationTest, TableauIsSymmetricAboutTheCamera) {
    const TableauLayout& layout = TableauLayout::Get();
    for (int position = 0; position < kTableauCards; ++position) {
        // Mirrors the column across the grid, less one for each row below the top row, to allow
        // for each row's half-step shift; the assert requires every card to map to a card.
        const int mirror = layout.PositionAt(layout.Row(position), kGridColumns - 1 - layout.Column(position) - (3 - layout.Row(position)));
        ASSERT_GE(mirror, 0) << position;
        // Mirrored cards add up to twice the camera X, so they stand the same distance either side
        // of it.
        EXPECT_NEAR(TableauPosition(position).X + TableauPosition(mirror).X, 2 * kCx, 1e-3) << position;
    }
}

TEST(GamePresentationTest, StockFansOutRightOfTheCameraBehindTheWasteCard) {
    for (int position = kFirstWastePosition; position <= kLastWastePosition; ++position) {
        // The 0.1 argument lowers Y by exactly that amount (see the Y check below).
        const Vector3 place = StockPosition(position, 0.1F);
        // Each waste step moves 0.2 right and 0.001 up in Z, so no two cards share a depth.
        const auto step = static_cast<float>(position - kFirstWastePosition);
        EXPECT_NEAR(place.X, kCx + 0.2F * step, 1e-4);
        EXPECT_NEAR(place.Y, kCy - 5.625F - 0.1F, 1e-4);
        EXPECT_NEAR(place.Z, -58.95F + 0.001F * step, 1e-5);
    }
    EXPECT_LT(StockPosition(kFirstWastePosition, 0).Z, StockPosition(kFirstWastePosition + 1, 0).Z);
}

TEST(GamePresentationTest, RoundLettersBobOutOfStepAndSkipTheSpace) {
    const std::string text = RoundText(3);
    ASSERT_EQ(text, "ROUND 3");
    // Widths of R, O, U, N, D, space and 3; they sum to 172, the total passed.
    const std::vector<int> widths = {30, 28, 29, 27, 26, 12, 20};
    const std::vector<PlacedLetter> letters = PlaceLetters(text, 172, widths);
    ASSERT_EQ(letters.size(), 6U);
    // Centred on x = 400: start 400 - 172/2 = 314, then each letter adds its width plus a 4-pixel
    // gap.
    float x = 400 - 86;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(letters[i].item, static_cast<int>(i));
        EXPECT_FLOAT_EQ(letters[i].x, x);
        EXPECT_EQ(letters[i].bobAhead, 2 * static_cast<int>(i));
        x += 4 + static_cast<float>(widths[i]);
    }
    // The space gets no letter but keeps its item index. The digit is item 6, bobbing 12 ahead.
    EXPECT_EQ(letters[5].item, 6);
    EXPECT_EQ(letters[5].bobAhead, 12);
    // After D, x is 314 + 160 = 474; the space adds only its 12, with no gap, giving 486.
    EXPECT_FLOAT_EQ(letters[5].x, x + 12);
}

// Each letter is drawn centred on its place, so a word reaches half a letter further left.
TEST(GamePresentationTest, OverlayWordTooWideForTheScreenIsPrintedLower) {
    // Total 50 starts the word at 400 - 25 = 375. A reaches 15 left of that; B is placed at 375 +
    // 30 + 4 and reaches half its 20 to the right.
    const LetterSpan two = SpanOfLetters("AB", 50, {30, 20});
    EXPECT_FLOAT_EQ(two.left, 375 - 15);
    EXPECT_FLOAT_EQ(two.right, 375 + 30 + 4 + 10);

    const std::string text = kTotalUpText;
    const auto spanAt = [&](int height) {
        const int letter = 170 * height / kTotalUpHeight;  // letters grow with the height
        const std::vector<int> widths(text.size(), letter);
        return SpanOfLetters(text, letter * static_cast<int>(text.size()), widths);
    };
    // At full height the word overflows 0..800, so a smaller height comes back. At that height it
    // fits, and asking again returns the same height.
    const int lower = LetterHeightOnScreen(kTotalUpHeight, spanAt(kTotalUpHeight));
    EXPECT_LT(lower, kTotalUpHeight);
    EXPECT_GE(spanAt(lower).left, 0);
    EXPECT_LE(spanAt(lower).right, 800);
    EXPECT_EQ(LetterHeightOnScreen(lower, spanAt(lower)), lower) << "fits as it is";
}

TEST(GamePresentationTest, TotalUpLettersStartOffTheScreenToTheRightOrBelow) {
    // Seed 5 makes the 500 draws the same on every run; widths range 20..109 and heights 100..159.
    tavn::RandomGenerator random(5);
    for (int draw = 0; draw < 500; ++draw) {
        const int width = 20 + draw % 90;
        const int height = 100 + draw % 60;
        const ScreenPoint start = TotalUpStart(width, height, random);
        // 2x > 1600 + width means x - width/2 > 800: a letter drawn centred starts past the right
        // edge. Likewise, the y test puts it below 600.
        EXPECT_TRUE(2 * start.x > 1600 + width || 2 * start.y > 1200 + height) << start.x << "," << start.y;
        EXPECT_GE(start.x, 0);
        EXPECT_GE(start.y, 0);
    }
}

TEST(GamePresentationTest, TextsOfTheTargetsPrizesAndEnd) {
    struct Case {
        std::string actual;
        std::string expected;
    };
    // Amounts are in pennies: 250 prints as 2.50 and 1000 as 10.00. The score groups thousands
    // with commas.
    const Case cases[] = {
        {QualifyLabels().bottom, "to Qualify"},
        {PrizeTargetLabels(250).bottom, "for \xA3" "2.50"},
        {QualifiedLabels(false, 250).top, "Qualified"},
        {QualifiedLabels(true, 1000).top, "\xA3" "10.00 Available"},
        {QualifiedLabels(true, 1000).bottom, "\xA3" "10.00 Available"},
        {OfferText(500), "Offer Prize \xA3" "5.00"},
        {WinText(2500), "You've won \xA3" "25.00"},
        {GameOverLine(1234567, 9), "Score 1,234,567  Best Run 9"},
        {GameOverLine(999, 0), "Score 999  Best Run 0"},
        {OverlayOf(Message::TryAgain).text, "TRY AGAIN"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    EXPECT_EQ(QualifiedLabels(true, 1000).topHeight, 46);
    EXPECT_EQ(OverlayOf(Message::TryAgain).maxWidth, 500);
    EXPECT_EQ(OverlayOf(Message::Congratulations).at, (ScreenPoint{400, 325}));
}

TEST(GamePresentationTest, TimerTurnsRedBelowFifteenTicks) {
    // 15 is the last green tick; 14 is the first red.
    EXPECT_EQ(TimerColour(75), kGreen);
    EXPECT_EQ(TimerColour(15), kGreen);
    EXPECT_EQ(TimerColour(14), kRed);
    EXPECT_EQ(TimerColour(0), kRed);
}

TEST(GamePresentationTest, FloatingTextsFadeThenDeleteThemselves) {
    const std::vector<FloatingText> texts = {PlayPointsText(75, false), PlayPointsText(5000, true), PlayScoreText(100, true),
                                             BonusScoreText(100), PenaltyScoreText(100), PenaltyCardText(375),
                                             TimeBonusText(1000), CardBonusText(100), GameOverText(100, 3)};
    // Every text ends with a blocking Alpha fade followed by DeleteWhenDone. The fade's X carries
    // the alpha, which must fall.
    for (const FloatingText& text : texts) {
        ASSERT_GE(text.animations.size(), 2U) << text.text;
        EXPECT_EQ(text.animations.back().kind, AnimationKind::DeleteWhenDone) << text.text;
        const AnimationSpec& fade = text.animations[text.animations.size() - 2];
        EXPECT_EQ(fade.kind, AnimationKind::Alpha) << text.text;
        EXPECT_TRUE(fade.blocking) << text.text;
        EXPECT_LT(fade.to.X, fade.from.X) << text.text;
    }
    // Only the final DeleteWhenDone is checked for the winning text.
    EXPECT_EQ(WinningText(100).animations.back().kind, AnimationKind::DeleteWhenDone);
}

TEST(GamePresentationTest, PlayPointsFadeLongerForATower) {
    // A tower doubles the points' fade from 1.5 s to 3.0 s.
    EXPECT_FLOAT_EQ(PlayPointsText(5000, true).animations[1].seconds, 3.0F);
    EXPECT_FLOAT_EQ(PlayPointsText(75, false).animations[1].seconds, 1.5F);
    EXPECT_EQ(PenaltyCardText(375).text, "-375");
    EXPECT_EQ(PlayScoreText(10, true).before, FontColours::GreyWhite);
    EXPECT_EQ(PlayScoreText(10, false).before, FontColours::Current);
    // A penalty card's text first moves 125 in Y, relative to where it was floated.
    const AnimationSpec sink = PenaltyCardText(1).animations.front();
    EXPECT_TRUE(sink.relative);
    EXPECT_FLOAT_EQ(sink.to.Y - sink.from.Y, 125);
}

TEST(GamePresentationTest, CardLightFadesFollowTheGame) {
    EXPECT_FLOAT_EQ(CardLightFade(CardLight::GameStart).to.r, 2.5F);
    EXPECT_FLOAT_EQ(CardLightFade(CardLight::PrizeOffered).to.g, 0.65F);
    EXPECT_FLOAT_EQ(CardLightFade(CardLight::Gambled).seconds, 1.25F);
    EXPECT_FLOAT_EQ(CardLightFade(CardLight::PrizePaid).to.b, 0.5F);
    EXPECT_FLOAT_EQ(CardLightFade(CardLight::GameEnd).to.r, 0.25F);
    EXPECT_FLOAT_EQ(CardLightFade(CardLight::CameraBack).to.r, 0);
}

TEST(GamePresentationTest, AnswerDrumsStandEitherSideOfTheCamera) {
    // The two drums stand 5.5 either side of the camera X and 1.75 below it.
    EXPECT_NEAR(AnswerDrumPosition(0).X, kCx - 5.5F, 1e-4);
    EXPECT_NEAR(AnswerDrumPosition(1).X, kCx + 5.5F, 1e-4);
    EXPECT_NEAR(AnswerDrumPosition(1).Y, kCy - 1.75F, 1e-4);
    // The hint area's left edge is x = 710; the stock area's right edge is x = 497, both included.
    EXPECT_TRUE(kHintArea.Contains(710, 599));
    EXPECT_FALSE(kHintArea.Contains(709, 500));
    EXPECT_TRUE(kStockArea.Contains(497, 583));
    EXPECT_FALSE(kStockArea.Contains(498, 500));
}

}  // namespace
}  // namespace wyndale
