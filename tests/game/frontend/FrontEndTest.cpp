// The front-end on the real media and scene, drawn by the OpenGL driver and touched through the
// display: money added with no platform, the play drum drawn greyed while a game is not affordable
// and taking the stake or refusing it, the menu drum and the idle touch leaving the game, and the
// last game's score booked. The test plays its part between the screen's frames; the clock moves
// 50 ms a frame and jumps where the test says. Skipped when there is no display.
#include "game/frontend/FrontEnd.h"

#include "app/ProcessObjects.h"
#include "core/EnvironmentRig.h"
#include "game/GameSettingsDefinition.h"
#include "game/ScreenClock.h"
#include "game/gamescreen/GameMoney.h"
#include "game/scene/GameScene.h"
#include "render/CImage2D.h"
#include "scene/CNode3D.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wyndale {
namespace {

using tavn::test::DisplayGuard;
using test::ScreenClock;

constexpr int kWindowLeft = 100;  // where the window stands on the display
constexpr int kWindowTop = 100;
constexpr int kPrice = 100;       // the game's price of play
constexpr int kMaxFramesPerStep = 400;
const irr::video::SColor kGreyed(255, 50, 50, 50);
const irr::video::SColor kWhite(255, 255, 255, 255);
constexpr int kDrumFaceHalf = 20;  // pixels each side of a drum's middle that its face covers
constexpr double kGreyedShade = 0.5;  // a greyed drum is drawn at most this bright against a plain one
constexpr double kReadyShade = 0.8;   // a ready drum at least this bright

// Plays the person at the terminal from inside the screen's frames: each step is asked once a
// frame until it says it is through, touches go through the display as a touch screen's would.
class Player {
public:
    using Step = std::function<bool()>;  // true: through, go on to the next

    Player(tavn::ProcessObjects& objects, ScreenClock& clock) : objects_(objects), clock_(clock) {
        objects_.environment.ToggleAfterFrameCallback(Callback());
    }
    ~Player() { objects_.environment.ToggleAfterFrameCallback(Callback()); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Then(Step step) { steps_.push_back(std::move(step)); }
    // Waits until no camera move runs, then checks what shows.
    void WhenSettled(std::function<void()> check) {
        Then([this, check] {
            if (objects_.cameraMoves.Count() != 0) return false;
            check();
            return true;
        });
    }
    // Taps the screen point once the screen is settled and waits until the touch arrived.
    void Touch(std::function<irr::core::position2di()> where) {
        Then([this, where] {
            if (objects_.cameraMoves.Count() != 0) return false;
            pressesBefore_ = objects_.input.left.pressCount;
            const irr::core::position2di point = where();
            const std::string command = "xdotool mousemove 0 0 mousemove " + std::to_string(kWindowLeft + point.X) + " " +
                                        std::to_string(kWindowTop + point.Y) + " click 1";
            EXPECT_EQ(std::system(command.c_str()), 0);
            return true;
        });
        Then([this] { return objects_.input.left.pressCount > pressesBefore_; });
    }
    // Lets the frames run on for the count, checking each.
    void ForFrames(int frames, std::function<void()> check) {
        auto left = std::make_shared<int>(frames);
        Then([left, check] {
            check();
            return --*left <= 0;
        });
    }
    // Moves the clock on to the millisecond.
    void JumpClockTo(uint32_t tick) {
        Then([this, tick] {
            clock_.MoveOnTo(uint64_t{tick} * 1000);
            return true;
        });
    }
    // Runs the check at every frame, whatever the steps do.
    void Watch(std::function<void()> check) { watch_ = std::move(check); }
    bool Through() const { return next_ == steps_.size(); }

private:
    tavn::FrameCallback Callback() { return {&Player::AfterFrame, this}; }
    static bool AfterFrame(void* context) {
        auto* player = static_cast<Player*>(context);
        if (player->watch_) player->watch_();
        if (player->Through()) return true;
        if (player->steps_[player->next_]()) {
            ++player->next_;
            player->framesInStep_ = 0;
        } else if (++player->framesInStep_ > kMaxFramesPerStep) {
            ADD_FAILURE() << "step " << player->next_ << " never came through";
            player->objects_.services.RaiseQuitRequest();
        }
        return true;
    }

    tavn::ProcessObjects& objects_;
    ScreenClock& clock_;
    std::vector<Step> steps_;
    std::function<void()> watch_;
    size_t next_ = 0;
    int framesInStep_ = 0;
    int32_t pressesBefore_ = 0;
};

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
        folder.LinkRunFiles({"data.fsp", "data5.fsp", "Sounds.fsp"});
        tavn::test::WriteText(folder.File("User.ini"), "[Window Coords]=[" + std::to_string(kWindowLeft) + "," +
                                                           std::to_string(kWindowTop) + "]\n");
        tavn::ProcessConfig config = tavn::ProcessConfig::FromTerminalBuild(MakeGameSettingsDefinition({}));
        config.clock = &clock;
        objects.emplace(std::move(config));
        objects->environment.SetOptions(tavn::EnvironmentOptions{false, "Wyndale", "Front-end test"});
        ASSERT_TRUE(objects->platform.Attach(tavn::PlatformNone));
        objects->archive.SetArchiveName("data.fsp");
        objects->archive.SetPassword(objects->config.archivePassword);
        tavn::EngineCreationParameters record{};
        record.DriverType = 7;
        record.DesignWidth = record.WindowWidth = 800;
        record.DesignHeight = record.WindowHeight = 600;
        record.FrameRate = 20;
        ASSERT_TRUE(objects->environment.CreateEnvironment(record));
        scene.emplace(*objects);
        ASSERT_TRUE(InitialiseGameScene(*scene));
        money.emplace(*scene);
        ASSERT_EQ(money->rules.PriceOfPlay(), kPrice);
        frontEnd.emplace(*scene, money->rules);
        player.emplace(*objects, clock);
    }

    void TearDown() override {
        player.reset();
        frontEnd.reset();
        scene.reset();
        if (objects) {
            objects->ReleaseMedia();
            objects->environment.TeardownEnvironment();
        }
    }

    tavn::CImage2D* Image(const char* name, int index) { return objects->media.FindMedia<tavn::CImage2D>(name, index); }
    tavn::CNode3D* Node(const char* name) { return objects->media.FindMedia<tavn::CNode3D>(name, 0); }

    // The colour the drum's mesh is painted in.
    irr::video::SColor DrumColour(const char* drum) {
        irr::scene::IMeshBuffer* buffer = Node(drum)->Mesh()->getMeshBuffer(0);
        return static_cast<irr::video::S3DVertex*>(buffer->getVertices())[0].Color;
    }

    // Where a touch falls on the drum: the middle of its box on the screen.
    std::function<irr::core::position2di()> OnDrum(const char* drum) {
        return [this, drum] {
            const irr::core::vector3df middle = Node(drum)->SceneNode()->getTransformedBoundingBox().getCenter();
            return objects->projection.ScreenPositionOf(middle).value_or(irr::core::position2di(-1, -1));
        };
    }
    // How bright the drawn frame is over the middle of the drum's face: the mean of red, green and
    // blue, 0 to 255.
    double DrumBrightness(const tavn::FrameImage& frame, const char* drum) {
        const irr::core::position2di middle = OnDrum(drum)();
        double sum = 0;
        int pixels = 0;
        for (int y = middle.Y - kDrumFaceHalf; y <= middle.Y + kDrumFaceHalf; ++y) {
            for (int x = middle.X - kDrumFaceHalf; x <= middle.X + kDrumFaceHalf; ++x, ++pixels) {
                const uint32_t pixel = frame.At(x, y);
                sum += ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3.0;
            }
        }
        return sum / pixels;
    }
    // The play drum's brightness against the info drum's, which is never greyed.
    double PlayDrumShade() {
        const tavn::FrameImage frame = objects->environment.Device().CaptureFrame();
        return DrumBrightness(frame, "Play Drum") / DrumBrightness(frame, "Info Drum");
    }
    std::function<irr::core::position2di()> OnDisplay(const char* display) {
        return [this, display] {
            const tavn::PixelRect& drawn = Image(display, 1)->DrawnRectangle();
            return irr::core::position2di((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2);
        };
    }

    int32_t Counter(const char* name) {
        const auto* entries = objects->journal.Read(name);
        return entries != nullptr && !entries->empty() ? entries->front().value : 0;
    }

    tavn::test::TestFolder folder;
    ScreenClock clock;
    std::unique_ptr<DisplayGuard> guard;
    std::optional<tavn::ProcessObjects> objects;
    std::optional<GameScene> scene;
    std::optional<GameMoney> money;
    std::optional<FrontEnd> frontEnd;
    std::optional<Player> player;
};

TEST_F(FrontEndTest, NotAffordableTheDrumIsGreyedTakesNothingAndTheIdleTouchLeavesAfterThirtySeconds) {
    objects->platform.AddCredit(kPrice / 2);
    const uint32_t entry = clock.TickCount();
    player->WhenSettled([&] {
        EXPECT_EQ(DrumColour("Play Drum"), kGreyed);
        EXPECT_LT(PlayDrumShade(), kGreyedShade) << "drawn as greyed";
        EXPECT_EQ(Image("Credit", 1)->blinkInterval, 0.25f);
    });
    player->Touch(OnDrum("Play Drum"));
    player->ForFrames(3, [&] {
        EXPECT_EQ(objects->platform.GetCredit(false), kPrice / 2);
        EXPECT_EQ(DrumColour("Play Drum"), kGreyed);
    });
    player->JumpClockTo(entry + 29'500);
    player->ForFrames(5, [&] { EXPECT_TRUE(Node("Menu Drum")->animations.Empty()) << "idle touch too early"; });
    player->JumpClockTo(entry + 30'500);

    EXPECT_FALSE(frontEnd->Run(4321));
    EXPECT_TRUE(player->Through());
    EXPECT_EQ(objects->platform.GetCredit(false), kPrice / 2);
    EXPECT_EQ(Counter("Game Score"), 4321);
}

TEST_F(FrontEndTest, CreditTouchAddsThePriceAndThePlayDrumTakesTheStake) {
    float largestCreditScale = 0;
    player->Watch([&] { largestCreditScale = std::max(largestCreditScale, Image("Credit", 1)->scaleX); });
    player->WhenSettled([&] {
        EXPECT_EQ(DrumColour("Play Drum"), kGreyed);
        EXPECT_LT(PlayDrumShade(), kGreyedShade) << "drawn as greyed";
    });
    player->Touch(OnDisplay("Credit"));
    player->ForFrames(6, [] {});  // the pulse out and back
    player->WhenSettled([&] {
        EXPECT_EQ(objects->platform.GetCredit(false), kPrice);
        EXPECT_EQ(DrumColour("Play Drum"), kWhite);
        EXPECT_GT(PlayDrumShade(), kReadyShade) << "drawn as ready";
        EXPECT_EQ(Image("Credit", 1)->blinkInterval, 0);
        EXPECT_GT(largestCreditScale, 1.1f);  // "Coin In" pulsed the display
    });
    player->Touch(OnDrum("Play Drum"));
    EXPECT_TRUE(frontEnd->Run(0));
    EXPECT_TRUE(player->Through());
    EXPECT_EQ(objects->platform.GetCredit(false), 0);
    EXPECT_EQ(objects->platform.GetBank(false), 0);

    // Back after a game that won a prize: the stake's fall of the credit is no coin coming in.
    objects->platform.AddBank(kPrice, 0, 0, 0, 0);
    largestCreditScale = 0;
    player->ForFrames(8, [] {});
    player->Touch(OnDrum("Menu Drum"));
    EXPECT_FALSE(frontEnd->Run(250));
    EXPECT_TRUE(player->Through());
    EXPECT_EQ(largestCreditScale, 1.0f);
    EXPECT_EQ(Counter("Game Score"), 250);
}

// The captions stand whole on the screen, and so do the widest amounts the accounts hold, each
// under its caption.
TEST_F(FrontEndTest, MoneyDisplaysStandWholeOnTheScreen) {
    constexpr int32_t kMostPence = 9999;
    objects->platform.AddCredit(kMostPence);
    objects->platform.AddBank(kMostPence, 0, 0, 0, 0);
    player->WhenSettled([&] {
        for (const char* display : {"Credit", "Bank"}) {
            SCOPED_TRACE(display);
            const tavn::CImage2D* caption = Image(display, 0);
            const tavn::CImage2D* amount = Image(display, 1);
            for (const tavn::CImage2D* item : {caption, amount}) {
                EXPECT_GE(item->DrawnRectangle().left, 0);
                EXPECT_LE(item->DrawnRectangle().right, 800);
            }
            EXPECT_EQ(caption->x, amount->x) << "the amount stands under its caption";
        }
    });
    player->Touch(OnDrum("Menu Drum"));
    EXPECT_FALSE(frontEnd->Run(0));
    EXPECT_TRUE(player->Through());
}

}  // namespace
}  // namespace wyndale
