// The game's sequence on the real scene: the build's own media archives on the OpenGL driver in a
// window, touches put into the input receiver as the device would, and time that moves on by one
// frame's length per frame. What the player sees is checked by pixels at a few moments.
#include "game/gamescreen/SceneGameView.h"

#include "app/ProcessObjects.h"
#include "core/EnvironmentRig.h"
#include "game/GameMain.h"
#include "game/GameSettingsDefinition.h"
#include "game/gamescreen/GameParts.h"
#include "game/scene/GameScene.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

namespace wyndale {
namespace {

using State = GameFlow::State;
using tavn::test::DisplayGuard;

constexpr int32_t kOpenGlDriver = 7;
constexpr int kMostFrames = 4000;  // 200 s of the game's time

// Time that creeps on by a microsecond a reading and jumps to the end of every wait of the frame
// pacer, so frames follow each other at the game's rate without waiting; read by the engine's
// threads too.
class FrameClock final : public tavn::sys::TimeSource {
public:
    uint32_t TickCount() const override { return static_cast<uint32_t>(micros_.load() / 1000); }
    uint64_t PerformanceCount() const override { return ++micros_; }
    uint64_t PerformanceFrequency() const override { return 1'000'000; }
    tavn::sys::LocalTime LocalNow() const override { return {2011, 3, 1, 7, 10, 4, 5, 0}; }
    void SleepUntil(uint64_t dueCount) const override {
        uint64_t now = micros_.load();
        while (now < dueCount && !micros_.compare_exchange_weak(now, dueCount)) {
        }
    }

private:
    mutable std::atomic<uint64_t> micros_{1'000'000'000};
};

class SceneGameViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
        for (const char* archive : {kFirstArchive, "Sounds.fsp", kDeckArchive}) {
            std::filesystem::create_symlink(std::string(WYNDALE_RUN_DIR) + "/" + archive, folder.File(archive));
        }
        tavn::ProcessConfig config = tavn::ProcessConfig::FromTerminalBuild(MakeGameSettingsDefinition({}));
        config.clock = &clock;
        objects = std::make_unique<tavn::ProcessObjects>(std::move(config));
        objects->archive.SetArchiveName(kFirstArchive);
        objects->archive.SetPassword(objects->config.archivePassword);
        objects->environment.SetOptions({false, "Wyndale", "game test"});
        tavn::EngineCreationParameters record = WyndaleCreationParameters();
        record.DriverType = kOpenGlDriver;
        ASSERT_TRUE(objects->environment.CreateEnvironment(record));
        scene = std::make_unique<GameScene>(*objects);
        ASSERT_TRUE(InitialiseGameScene(*scene));
        recall = std::make_unique<GameRecall>(objects->services.VariableFolder());
        parts = std::make_unique<GameParts>(*scene, *recall);
        parts->game.PrepareGameStart();
        parts->game.StartGame();
    }

    void TearDown() override {
        if (!objects) return;
        parts.reset();
        recall.reset();
        scene.reset();
        objects->ReleaseMedia();
        objects->environment.TeardownEnvironment();
    }

    // One frame of the game screen, with a touch pressed at the point when one is given.
    bool Frame(std::optional<ScreenPoint> touch = std::nullopt) {
        tavn::Environment& environment = objects->environment;
        environment.BeginFrame();
        tavn::ButtonState& left = objects->input.left;
        if (touch) {
            left.pressed = true;
            left.pressX = touch->x;
            left.pressY = touch->y;
        }
        const bool going = parts->game.Step(parts->FrameTouch());
        environment.ClearInputEdges();
        environment.EndFrame();
        environment.ClearInputEdges();
        return going;
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) Frame();
    }
    void FramesUntil(State state) {
        for (int frame = 0; frame < kMostFrames && parts->game.CurrentState() != state; ++frame) Frame();
        ASSERT_EQ(parts->game.CurrentState(), state);
    }
    ScreenPoint CentreOf(const char* name) {
        const tavn::MediaItem* item = objects->media.FindItem(name, 0);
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

    tavn::test::TestFolder folder;
    FrameClock clock;
    std::unique_ptr<DisplayGuard> guard;
    std::unique_ptr<tavn::ProcessObjects> objects;
    std::unique_ptr<GameScene> scene;
    std::unique_ptr<GameRecall> recall;
    std::unique_ptr<GameParts> parts;
};

TEST_F(SceneGameViewTest, TakenDealLiesWhereThePositionsSayAndStartsTheClock) {
    FramesUntil(State::Play);
    Frames(50);
    const tavn::FrameImage offered = Capture();
    Frame(CentreOf("Accept:Message"));
    ASSERT_FALSE(parts->game.DeckOfferOpen());
    Frames(25);
    EXPECT_LT(parts->game.GameTimer().RemainingRepeats(), kGameTicks);
    const tavn::FrameImage taken = Capture();
    for (int position = 18; position < kTableauCards; ++position) {
        const std::optional<irr::core::position2di> card = objects->projection.ScreenPositionOf(TableauPosition(position));
        ASSERT_TRUE(card) << position;
        EXPECT_TRUE(TableauTouchRect(position).Contains(card->X, card->Y)) << position;
        EXPECT_EQ(parts->table.HitTableau(card->X, card->Y), position);
    }
    const std::optional<irr::core::position2di> stock = objects->projection.ScreenPositionOf(StockPosition(40, 0));
    ASSERT_TRUE(stock);
    EXPECT_GT(Changed(offered, taken, {stock->X - 5, stock->Y - 5, stock->X + 5, stock->Y + 5}), 0) << "the stock is laid out";
    EXPECT_GT(Changed(offered, taken, {150, 420, 650, 460}), 0) << "the answers to the offer are gone";
}

TEST_F(SceneGameViewTest, TimeOutShowsItsMessageThenTryAgainDealsRoundTwo) {
    FramesUntil(State::Play);
    Frames(50);
    Frame(CentreOf("Accept:Message"));
    const tavn::FrameImage playing = Capture();
    FramesUntil(State::RoundOver);
    Frames(2);
    const tavn::CImage2D* overlay = objects->media.FindItem("Large overlay message", 0)->Image();
    ASSERT_TRUE(overlay->visible);
    EXPECT_EQ(overlay->x, 400);
    EXPECT_EQ(overlay->y, 340);
    EXPECT_GT(Changed(playing, Capture(), overlay->Placement().drawn), overlay->Placement().drawn.Width()) << "TIME OUT shows";
    FramesUntil(State::DealRound);
    EXPECT_EQ(parts->flow.Round(), 1);
    EXPECT_TRUE(overlay->visible) << "TRY AGAIN";
    FramesUntil(State::StartRound);
    EXPECT_EQ(parts->flow.Round(), 2);
}

}  // namespace
}  // namespace wyndale
