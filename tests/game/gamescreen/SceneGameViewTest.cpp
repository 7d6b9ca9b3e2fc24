// The game's sequence on the real scene: the build's own media archives on the OpenGL driver in a
// window, touches put into the input receiver as the device would, and time that moves on by one
// frame's length per frame. What the player sees is checked by pixels at a few moments.
#include "game/gamescreen/SceneGameView.h"

#include "game/gamescreen/GameMoney.h"
#include "game/gamescreen/GameParts.h"
#include "game/gamescreen/WindowedGameRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace wyndale {
namespace {

using State = GameFlow::State;
// Caps FramesUntil, so that a state never reached fails the assert instead of stepping forever.
constexpr int kMostFrames = 4000;  // 200 s of the game's time
constexpr int kLongestFloatFrames = 120;  // the game over line's 5 s, and a second more

class SceneGameViewTest : public test::WindowedGameTest {
protected:
    // Built in this order because the parts hold references to money's rules and to the recall.
    // The game is started so that every test begins from the game's first state.
    void SetUp() override {
        WindowedGameTest::SetUp();
        // Without a display, or after a failed base setup, there is no scene to build the parts
        // on.
        if (IsSkipped() || HasFatalFailure()) return;
        recall = std::make_unique<GameRecall>(objects->services.VariableFolder());
        money = std::make_unique<GameMoney>(*scene);
        parts = std::make_unique<GameParts>(*scene, money->rules, *recall);
        parts->game.PrepareGameStart();
        parts->game.StartGame();
    }

    // Runs before the base releases the scene, in the reverse of the build order, so nothing
    // outlives what it refers to.
    void ReleaseParts() override {
        parts.reset();
        money.reset();
        recall.reset();
    }

    // One frame of the game screen, with a touch pressed at the point when one is given.
    bool Frame(std::optional<ScreenPoint> touch = std::nullopt) {
        tavn::Environment& environment = objects->environment;
        environment.BeginFrame();
        tavn::ButtonState& left = objects->input.left;
        // The press goes onto the left button before Step, which reads it through FrameTouch.
        if (touch) {
            left.pressed = true;
            left.pressX = touch->x;
            left.pressY = touch->y;
        }
        const bool going = parts->game.Step(parts->FrameTouch());
        // Edges are cleared after the step and again after EndFrame, so that nothing from this
        // frame reaches the next frame's Step.
        environment.ClearInputEdges();
        environment.EndFrame();
        environment.ClearInputEdges();
        return going;
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) Frame();
    }
    void FramesUntil(State state) {
        // An ASSERT inside this helper returns only from the helper; the test goes on after a
        // failure.
        for (int frame = 0; frame < kMostFrames && parts->game.CurrentState() != state; ++frame) Frame();
        ASSERT_EQ(parts->game.CurrentState(), state);
    }
    ScreenPoint CentreOf(const char* name) {
        const tavn::MediaItem* item = objects->media.FindItem(name, 0);
        // The middle of the item's drawn rectangle, with integer halves.
        const tavn::PixelRect drawn = item->Image()->Placement().drawn;
        return {(drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2};
    }
    tavn::FrameImage Capture() { return objects->environment.Device().CaptureFrame(); }
    // Pixels of the rectangle that differ between the two frames.
    static int Changed(const tavn::FrameImage& a, const tavn::FrameImage& b, const tavn::PixelRect& area) {
        int changed = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
        }
        return changed;
    }

    std::unique_ptr<GameRecall> recall;
    std::unique_ptr<GameMoney> money;
    std::unique_ptr<GameParts> parts;
};

TEST_F(SceneGameViewTest, TakenDealLiesWhereThePositionsSayAndStartsTheClock) {
    FramesUntil(State::Play);
    for (const tavn::CImage2D* letter : scene->letters) {
        if (!letter->visible) continue;
        EXPECT_GE(letter->Placement().drawn.left, 0) << "the round's letters stand on the screen";
        EXPECT_LE(letter->Placement().drawn.right, 800) << "the round's letters stand on the screen";
    }
    // Fifty frames let the offer's answers come up before Accept is touched.
    Frames(50);
    const tavn::FrameImage offered = Capture();
    Frame(CentreOf("Accept:Message"));
    ASSERT_FALSE(parts->game.DeckOfferOpen());
    Frames(25);
    // Twenty-five frames after accepting, the game timer has counted down from its start.
    EXPECT_LT(parts->game.GameTimer().RemainingRepeats(), kGameTicks);
    const tavn::FrameImage taken = Capture();
    // Positions 18 and up form the bottom row. Each card's projected centre must fall in its own
    // touch rectangle and hit-test back to itself.
    for (int position = 18; position < kTableauCards; ++position) {
        const std::optional<irr::core::position2di> card = objects->projection.ScreenPositionOf(TableauPosition(position));
        ASSERT_TRUE(card) << position;
        EXPECT_TRUE(TableauTouchRect(position).Contains(card->X, card->Y)) << position;
        EXPECT_EQ(parts->table.HitTableau(card->X, card->Y), position);
    }
    const std::optional<irr::core::position2di> stock = objects->projection.ScreenPositionOf(StockPosition(40, 0));
    ASSERT_TRUE(stock);
    // A 10-pixel box around the projected stock card must differ between the offer frame and the
    // taken frame.
    EXPECT_GT(Changed(offered, taken, {stock->X - 5, stock->Y - 5, stock->X + 5, stock->Y + 5}), 0) << "the stock is laid out";
    EXPECT_GT(Changed(offered, taken, {150, 420, 650, 460}), 0) << "the answers to the offer are gone";
}

TEST_F(SceneGameViewTest, TimeOutShowsItsMessageThenTryAgainDealsRoundTwo) {
    FramesUntil(State::Play);
    Frames(50);
    Frame(CentreOf("Accept:Message"));
    const tavn::FrameImage playing = Capture();
    // Left alone, the round runs out of time. Two more frames let the overlay draw.
    FramesUntil(State::RoundOver);
    Frames(2);
    const tavn::CImage2D* overlay = objects->media.FindItem("Large overlay message", 0)->Image();
    ASSERT_TRUE(overlay->visible);
    EXPECT_EQ(overlay->x, 400);
    EXPECT_EQ(overlay->y, 340);
    // More pixels changed inside the overlay than its width, so there is drawn text there and not
    // just a stray pixel or two.
    EXPECT_GT(Changed(playing, Capture(), overlay->Placement().drawn), overlay->Placement().drawn.Width()) << "TIME OUT shows";
    // Between rounds the round number is still 1 and the overlay stays up.
    FramesUntil(State::DealRound);
    EXPECT_EQ(parts->flow.Round(), 1);
    EXPECT_TRUE(overlay->visible) << "TRY AGAIN";
    FramesUntil(State::StartRound);
    EXPECT_EQ(parts->flow.Round(), 2);
}

// Every floating text of the game screen takes itself away when its animations have run.
TEST_F(SceneGameViewTest, FloatingTextsGoWhenTheirAnimationsEnd) {
    // Every text is floated at the screen's middle on the real scene.
    SceneItems items(*scene);
    std::vector<tavn::CImage2D*> floating;
    for (const FloatingText& text : {PlayPointsText(120, false), PlayPointsText(500, true), PlayScoreText(1234, true),
                                     BonusScoreText(2000), PenaltyScoreText(100), PenaltyCardText(50), TimeBonusText(200),
                                     CardBonusText(100), GameOverText(1234, 3), WinningText(500)}) {
        floating.push_back(items.Float(text, {400, 300}));
        ASSERT_NE(floating.back(), nullptr);
    }
    // 120 frames at 0.05 s each is 6 s, longer than the longest text's life.
    Frames(kLongestFloatFrames);
    const auto& overlay = objects->environment.Tables().Layer(tavn::FrameTables::kFirstOverlayLayer);
    // Each text must be gone from both the animated images and the first overlay layer.
    for (tavn::CImage2D* text : floating) {
        EXPECT_FALSE(objects->animatedImages.Contains(text));
        EXPECT_FALSE(overlay.Contains(text));
    }
}

}  // namespace
}  // namespace wyndale
