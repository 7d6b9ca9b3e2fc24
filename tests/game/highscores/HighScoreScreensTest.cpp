// The high-score screens on the real scene and media, on the OpenGL driver: names typed by
// touches through the display at the keys' labels, the entry's time limit, and the table's
// minimum time and time-outs with the new row's name blinking on the screen, all on a clock the
// test moves. Skipped when there is no display.
#include "game/highscores/HighScoreScreens.h"

#include "app/ProcessObjects.h"
#include "core/EnvironmentRig.h"
#include "game/GameMain.h"
#include "game/GameSettingsDefinition.h"
#include "game/ScreenClock.h"
#include "game/highscores/DrumKeyboard.h"
#include "game/highscores/HighScoreTexts.h"
#include "game/scene/GameScene.h"
#include "render/CSound.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wyndale {
namespace {

using tavn::test::DisplayGuard;
using test::ScreenClock;

constexpr int kCameraFrames = 25;  // the camera's turn to the keyboard takes 20 frames
constexpr double kFrameSeconds = 0.05;
const char* const kWatchedSounds[] = {"VeryBrave", "Del key", "New score wolf"};

// A name is lettered from yellow down to white, or grey below the top three, over the dark sky: its
// letters are the pixels bright in red and green.
bool IsNameInk(uint32_t pixel) { return (pixel >> 16 & 0xFF) >= 120 && (pixel >> 8 & 0xFF) >= 120; }
constexpr int kNameBand = 10;        // pixels above and below a name's middle that only its letters reach
constexpr int kNameInkPixels = 50;   // more letter pixels than that: the name shows (a star is one or two)
constexpr size_t kLookedRow = 0;     // in a frame's note of the names: the row looked at
constexpr size_t kRowBelow = 1;      // and the row below it

// How often the name went from shown to hidden or back over the frames.
int Changes(const std::vector<std::array<bool, 2>>& namesShown, size_t which) {
    int changes = 0;
    for (size_t frame = 1; frame < namesShown.size(); ++frame) {
        changes += namesShown[frame][which] != namesShown[frame - 1][which] ? 1 : 0;
    }
    return changes;
}

// Plays the screen from between its frames: touches through the display, one at a time, each
// waiting until it has reached the input; waits of a number of frames; and jumps of the clock.
// It also notes which of the watched sounds were playing, whether the highlighted name blinked,
// and which names the drawn frames show.
class Player {
public:
    Player(tavn::ProcessObjects& objects, ScreenClock& clock) : objects_(objects), clock_(clock) {
        objects_.environment.Tables().BeforeFrame().Add(tavn::FrameCallback{&Player::Frame, this});
        objects_.environment.ToggleAfterFrameCallback(tavn::FrameCallback{&Player::Drawn, this});
    }
    ~Player() {
        objects_.environment.Tables().BeforeFrame().Remove(tavn::FrameCallback{&Player::Frame, this});
        objects_.environment.ToggleAfterFrameCallback(tavn::FrameCallback{&Player::Drawn, this});
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts a screen's script; times are counted from here.
    void Start() {
        start_ = clock_.micros.load();
        heard.clear();
        sawBlink = false;
        namesShown.clear();
        lookedRow_ = -1;
        sent_ = {};  // the screen flushes the input as it starts
        script_.clear();
        for (const char* sound : kWatchedSounds) {
            if (tavn::CSound* found = objects_.media.FindMedia<tavn::CSound>(sound, 0)) found->Stop();
        }
    }
    double Seconds() const { return static_cast<double>(clock_.micros.load() - start_) / 1e6; }

    void WaitFrames(int frames) { script_.push_back({.kind = Action::Frames, .frames = frames}); }
    // A finger down at (x, y) and, a frame or more later, up again.
    void Touch(int x, int y) {
        script_.push_back({.kind = Action::Press, .x = x, .y = y});
        script_.push_back({.kind = Action::Lift});
    }
    void JumpTo(double seconds) { script_.push_back({.kind = Action::Jump, .seconds = seconds}); }
    // From here on, after every drawn frame, notes whether the names of the row and of the row
    // below show on the screen.
    void LookAtNames(int row) { script_.push_back({.kind = Action::Look, .row = row}); }
    // Saves the frame as drawn next to <name>.png in the folder that WYNDALE_SCREENSHOTS names;
    // nothing without it.
    void Capture(const std::string& name) { script_.push_back({.kind = Action::Capture, .name = name}); }
    // Touches the keys' labels: "A" to "Z", '<' for del and '\n' for enter.
    void Type(const std::string& keys) {
        for (const char key : keys) {
            const int index = key == '<' ? kDeleteKey : key == '\n' ? kEnterKey : key - 'A';
            const DrumKeyPlacement place = PlaceDrumKey(index, {});
            Touch(place.labelX, place.labelY);
        }
    }
    bool ScriptDone() const { return script_.empty(); }
    void WatchBlink(const tavn::CImage2D* item) { blinking_ = item; }

    std::set<std::string> heard;  // watched sounds found playing after a frame's step
    bool sawBlink = false;        // the watched item blinked at the highlight's rate
    std::vector<std::array<bool, 2>> namesShown;  // per looked-at frame: the row's name, the name below

private:
    struct Action {
        enum Kind { Frames, Press, Lift, Jump, Capture, Look } kind;
        int frames = 0;
        int row = -1;
        int x = 0;
        int y = 0;
        double seconds = 0;
        std::string name{};
    };

    static bool Frame(void* context) {
        static_cast<Player*>(context)->OnFrame();
        return true;
    }
    static bool Drawn(void* context) {
        static_cast<Player*>(context)->SaveCapture();
        static_cast<Player*>(context)->NoteNames();
        return true;
    }

    void OnFrame() {
        for (const char* sound : kWatchedSounds) {
            const tavn::CSound* found = objects_.media.FindMedia<tavn::CSound>(sound, 0);
            if (found != nullptr && found->IsPlaying()) heard.insert(sound);
        }
        if (blinking_ != nullptr && blinking_->blinkInterval == kHighlightBlinkSeconds) sawBlink = true;
        if (sent_ && *sent_.count <= sent_.before) return;  // still on its way
        sent_ = {};
        if (script_.empty()) return;
        Action& next = script_.front();
        switch (next.kind) {
            case Action::Frames:
                if (next.frames-- > 0) return;
                break;
            case Action::Press: {
                const auto window = objects_.environment.Device().WindowPosition();
                ASSERT_TRUE(window);
                Send(objects_.input.left.pressCount, "mousemove " + std::to_string(window->left + next.x) + " " +
                                                         std::to_string(window->top + next.y) + " mousedown 1");
                break;
            }
            case Action::Lift:
                Send(objects_.input.left.releaseCount, "mouseup 1");
                break;
            case Action::Jump:
                clock_.MoveOnTo(start_ + static_cast<uint64_t>(next.seconds * 1e6));
                break;
            case Action::Capture:
                captureName_ = next.name;
                break;
            case Action::Look:
                lookedRow_ = next.row;
                break;
        }
        script_.pop_front();
    }

    void SaveCapture() {
        const char* folder = std::getenv("WYNDALE_SCREENSHOTS");
        if (captureName_.empty() || folder == nullptr) return;
        const tavn::FrameImage frame = objects_.environment.Device().CaptureFrame();
        const std::string picture = std::string(folder) + "/" + captureName_;
        std::ofstream out(picture + ".ppm", std::ios::binary);
        out << "P6 " << frame.width << " " << frame.height << " 255\n";
        for (const uint32_t pixel : frame.pixels) {
            out.put(static_cast<char>(pixel >> 16)).put(static_cast<char>(pixel >> 8)).put(static_cast<char>(pixel));
        }
        out.close();
        const std::string convert = "convert " + picture + ".ppm " + picture + ".png && rm " + picture + ".ppm";
        EXPECT_EQ(std::system(convert.c_str()), 0);
        captureName_.clear();
    }

    void NoteNames() {
        if (lookedRow_ < 0) return;
        const tavn::FrameImage frame = objects_.environment.Device().CaptureFrame();
        std::array<bool, 2> shown{};
        for (const size_t row : {kLookedRow, kRowBelow}) {
            const tavn::CImage2D* name =
                objects_.media.FindMedia<tavn::CImage2D>(kHighScoreNameItem, lookedRow_ + static_cast<int>(row));
            const tavn::PixelRect& drawn = name->DrawnRectangle();
            const int middle = (drawn.top + drawn.bottom) / 2;
            int ink = 0;
            for (int y = middle - kNameBand; y <= middle + kNameBand; ++y) {
                for (int x = drawn.left; x < drawn.right; ++x) ink += IsNameInk(frame.At(x, y)) ? 1 : 0;
            }
            shown[row] = ink > kNameInkPixels;
        }
        namesShown.push_back(shown);
    }

    // Sends the pointer action through the display; it has arrived once the count has grown.
    void Send(const int32_t& count, const std::string& action) {
        sent_ = {&count, count};
        ASSERT_EQ(std::system(("xdotool " + action).c_str()), 0);
    }

    tavn::ProcessObjects& objects_;
    ScreenClock& clock_;
    std::deque<Action> script_;
    struct Sent {
        const int32_t* count = nullptr;  // the input's running count that tells it arrived
        int32_t before = 0;              // its value when it was sent
        explicit operator bool() const { return count != nullptr; }
    } sent_;                             // the pointer action on its way, if any
    uint64_t start_ = 0;                  // the counter at the start of the screen
    const tavn::CImage2D* blinking_ = nullptr;
    int lookedRow_ = -1;                  // the row whose names are looked at, or none
    std::string captureName_;             // the picture to save once this frame is drawn
};

class HighScoreScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard.emplace();
        folder.LinkRunFiles({kFirstArchive, "Sounds.fsp"});
        // Sounds play on OpenAL's silent output, so that a test can see which of them started.
        tavn::test::WriteText(folder.File("alsoft.conf"), "[general]\ndrivers = null\n");
        setenv("ALSOFT_CONF", folder.File("alsoft.conf").c_str(), 1);
        tavn::test::WriteText(folder.File("User.ini"), "[Window Coords]=[100,80]\n");
        tavn::test::WriteText(folder.File("AdditionalSwearList.txt"), "BADGER\n");

        tavn::ProcessConfig config = tavn::ProcessConfig::FromTerminalBuild(MakeGameSettingsDefinition({}));
        config.clock = &clock;
        objects.emplace(std::move(config));
        objects->environment.SetOptions(tavn::EnvironmentOptions{false, "HighScoreScreensTest", "test"});
        tavn::EngineCreationParameters record = WyndaleCreationParameters();
        record.DriverType = 7;  // OpenGL
        ASSERT_TRUE(objects->environment.CreateEnvironment(record));
        objects->archive.SetArchiveName(kFirstArchive);
        objects->archive.SetPassword(objects->config.archivePassword);
        objects->highScores.Load();
        objects->highScores.SetSize(kHighScoreTableSize);
        for (int row = 0; row < kHighScoreTableSize; ++row) objects->highScores.Add("PLAYER", 1000 * (10 - row), 0);
        scene.emplace(*objects);
        ASSERT_TRUE(InitialiseGameScene(*scene));
        // The camera as the front-end leaves it.
        irr::scene::ICameraSceneNode* camera = Camera();
        ASSERT_NE(camera, nullptr);
        camera->setPosition({1.141f, 12.649f, -104.997f});
        camera->setTarget({1.141f, -4.128f, 156.193f});
        camera->setFOV(0.42336473f);
        player.emplace(*objects, clock);
    }

    void TearDown() override {
        player.reset();
        scene.reset();
        if (!objects) return;
        objects->ReleaseMedia();
        objects->environment.TeardownAudio();
        objects->environment.TeardownEnvironment();
    }

    irr::scene::ICameraSceneNode* Camera() { return tavn::CameraMoves::CameraOf(objects->environment.Device())(); }
    tavn::HighScoreTable& Table() { return objects->highScores; }
    int32_t ScoreAt(int row) { return tavn::HighScoreTable::ScoreOf(Table().EntryAt(row)); }
    tavn::CImage2D* Item(const char* name, int index) { return objects->media.FindMedia<tavn::CImage2D>(name, index); }

    tavn::test::TestFolder folder;
    std::optional<DisplayGuard> guard;
    ScreenClock clock;
    std::optional<tavn::ProcessObjects> objects;
    std::optional<GameScene> scene;
    std::optional<Player> player;
};

TEST_F(HighScoreScreensTest, NameTypedOnTheKeysIsStoredInTheRowItTook) {
    const struct {
        const char* keys;
        const char* stored;
        bool brave;  // the filter refused the name
    } cases[] = {
        {"WYNX<\n", "WYN", false},
        {"ABCDEFGHI\n", "ABCDEFGH", false},  // the ninth letter is ignored
        {"\n", "Unknown", false},
        {"BADGER\n", "Unknown", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const int32_t score = ScoreAt(4) + 1;
        ASSERT_GT(ScoreAt(3), score);
        player->Start();
        player->WaitFrames(kCameraFrames);
        player->Type(c.keys);
        const int row = EnterHighScore(*scene, static_cast<uint32_t>(score));
        EXPECT_TRUE(player->ScriptDone());
        EXPECT_EQ(row, 4);
        EXPECT_LT(player->Seconds(), 20.0) << "entered, not timed out";
        EXPECT_STREQ(tavn::HighScoreTable::NameOf(Table().EntryAt(4)), c.stored);
        EXPECT_EQ(ScoreAt(4), score);
        EXPECT_EQ(player->heard.count("VeryBrave"), c.brave ? 1u : 0u);
        EXPECT_EQ(player->heard.count("Del key"), std::string(c.keys).find('<') != std::string::npos ? 1u : 0u);
        for (int key = 0; key < kDrumKeys; ++key) EXPECT_FALSE(Item("Drum keys letter", key)->visible);
    }
}

// Each letter buys two seconds until the player has pressed del ten times, with or without
// something to delete; the time-out stores what was typed.
TEST_F(HighScoreScreensTest, TimeLimitGrowsWithEachLetterUntilTenDeletions) {
    const struct {
        const char* keys;
        const char* stored;
        double limit;  // seconds
    } cases[] = {
        {"", "Unknown", 20},
        {"ABC", "ABC", 26},
        {"<<<<<<<<<A", "A", 22},
        {"<<<<<<<<<<AB", "AB", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        player->Start();
        player->WaitFrames(kCameraFrames);
        player->Type(c.keys);
        player->WaitFrames(8);  // the last letter's flight is over
        player->JumpTo(c.limit - 0.3);
        player->Capture("name-entry");
        const int row = EnterHighScore(*scene, static_cast<uint32_t>(ScoreAt(0) + 1));
        EXPECT_TRUE(player->ScriptDone());
        EXPECT_EQ(row, 0);
        EXPECT_GE(player->Seconds(), c.limit);
        EXPECT_LE(player->Seconds(), c.limit + 3 * kFrameSeconds);
        EXPECT_STREQ(tavn::HighScoreTable::NameOf(Table().EntryAt(0)), c.stored);
    }
}

// A score equal to the tenth best does not make the table: no frame is drawn, nothing is stored.
TEST_F(HighScoreScreensTest, ScoreThatDoesNotQualifyReturnsAtOnce) {
    const int32_t tenth = ScoreAt(9);
    const int32_t framesBefore = objects->environment.FrameCounter();
    EXPECT_EQ(EnterHighScore(*scene, static_cast<uint32_t>(tenth)), -1);
    EXPECT_EQ(objects->environment.FrameCounter(), framesBefore);
    EXPECT_EQ(ScoreAt(9), tenth);
    EXPECT_EQ(Table().Count(), static_cast<size_t>(kHighScoreTableSize));
}

// Touches within the first two seconds are dropped; the highlighted table times out after 5 s,
// the plain one after 20 s and then turns the camera back. Either way the rows fade over what
// follows.
TEST_F(HighScoreScreensTest, TableLeavesOnATouchAfterTwoSecondsOrOnItsTimeOut) {
    irr::scene::ICameraSceneNode* camera = Camera();
    const irr::core::vector3df home = camera->getPosition();
    const irr::core::vector3df homeTarget = camera->getTarget();
    const struct {
        int highlight;
        bool touchAfterMinimum;
        double jumpTo;    // seconds
        double leftFrom;
        double leftBy;
        bool cameraHome;
    } cases[] = {
        {3, true, 2.5, 2.5 + 1.25, 4.5, false},
        {3, false, 4.7, 5.0, 5.0 + 3 * kFrameSeconds, false},
        {-1, false, 19.7, 20.0 + 1.5, 20.0 + 1.5 + 3 * kFrameSeconds, true},  // then the camera's 1.5 s back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highlight);
        camera->setPosition(home);
        camera->setTarget(homeTarget);
        player->Start();
        player->WatchBlink(c.highlight >= 0 ? Item(kHighScoreNameItem, c.highlight) : nullptr);
        player->WaitFrames(10);
        player->Touch(400, 300);  // dropped: too early
        player->JumpTo(c.jumpTo);
        if (c.touchAfterMinimum) {
            player->WaitFrames(14);  // the rows fade in
            player->LookAtNames(c.highlight);
            player->WaitFrames(10);
            player->Capture("high-score-table");
            player->Touch(400, 300);
        }
        ShowHighScores(*scene, c.highlight, true, true, true, true);
        EXPECT_TRUE(player->ScriptDone());
        EXPECT_GE(player->Seconds(), c.leftFrom);
        EXPECT_LE(player->Seconds(), c.leftBy);
        EXPECT_EQ(player->sawBlink, c.highlight >= 0);
        if (c.touchAfterMinimum) {
            ASSERT_FALSE(player->namesShown.empty());
            EXPECT_GE(Changes(player->namesShown, kLookedRow), 2) << "the highlighted name blinks on the screen";
            EXPECT_EQ(Changes(player->namesShown, kRowBelow), 0);
            EXPECT_TRUE(player->namesShown.front()[kRowBelow]) << "the name below shows throughout";
        }
        EXPECT_EQ(player->heard.count("New score wolf"), c.highlight >= 0 ? 1u : 0u);
        EXPECT_EQ(camera->getTarget().equals(homeTarget, 0.01f), c.cameraHome) << "tilted up, and back only without a highlight";
        tavn::CImage2D* lastDate = Item(kHighScoreDateItem, 9);
        EXPECT_TRUE(objects->environment.Tables().Layer(tavn::FrameTables::kFirstOverlayLayer).Contains(lastDate));
        EXPECT_EQ(objects->animatedImages.AnimationCount(*lastDate), 2u) << "the fade and the hide";
    }
}

}  // namespace
}  // namespace wyndale
