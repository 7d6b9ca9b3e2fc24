#include "app/EngineMain.h"
#include "app/ProcessObjects.h"
#include "archive/ArchiveMember.h"
#include "core/EngineDevices.h"
#include "game/GameMain.h"
#include "game/GameScreens.h"
#include "game/GameSettingsDefinition.h"
#include "game/SessionLoop.h"
#include "support/TestFolder.h"
#include "sys/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

namespace wyndale {
namespace {

using tavn::test::TestFolder;
namespace fs = std::filesystem;

// The same format encodes the built-in entries in Objects and is handed to ProcessConfig to read
// them back, so both sides must use this one constant.
const tavn::BuiltInBlockFormat kFormat{std::string(70, 'S'), std::string(30, 'E'), "ScrambleKey"};
// Given to the run as its journal check text and again to the Journal that SavedCount builds, so
// the re-read journal matches what the run wrote.
const std::string kCheckText(68, 'J');

// Devices and screens that record what the start-up routines ask of them.
class RecordingRuntime final : public tavn::EngineDevices, public GameScreens {
public:
    std::vector<std::string> calls;           // every call, in order
    bool environmentOpens = true;             // what CreateEnvironment answers
    bool sceneBuilds = true;                  // what InitialiseGameScene answers
    int gamesToPlay = 0;                      // front-end passes that start a game
    int level = 0;                            // what GameLevel answers
    std::function<void()> duringGame;         // runs inside PlayGame

    // The parameters are kept so GameAsksForItsEnvironment can inspect the record the game asked
    // for; the answer decides whether the game part runs at all.
    bool CreateEnvironment(const tavn::EngineCreationParameters& parameters) override {
        calls.push_back("CreateEnvironment");
        lastParameters = parameters;
        return environmentOpens;
    }
    void TeardownAudio() override { calls.push_back("TeardownAudio"); }
    void TeardownEnvironment() override { calls.push_back("TeardownEnvironment"); }
    void PrepareGameStart() override { calls.push_back("PrepareGameStart"); }
    int GameLevel() const override { return level; }
    bool InitialiseGameScene() override {
        calls.push_back("InitialiseGameScene");
        return sceneBuilds;
    }
    bool RunFrontEnd() override {
        calls.push_back("RunFrontEnd");
        // Post-decrement: with gamesToPlay 2 the answers are true, true, false, so a session sees
        // three RunFrontEnd calls and two games.
        return gamesToPlay-- > 0;
    }
    void PrepareCashpot() override { calls.push_back("PrepareCashpot"); }
    void PlayGame() override {
        calls.push_back("PlayGame");
        if (duringGame) duringGame();
    }
    void ReleaseGameObjects() override { calls.push_back("ReleaseGameObjects"); }

    tavn::EngineCreationParameters lastParameters{};  // the record the game asked for
};

// Each test gets a fresh folder, fake clock and runtime; objects stays empty until Objects()
// builds it.
class StartupTest : public ::testing::Test {
protected:
    // The process objects of a terminal whose built-in entry "11" holds the code (none: no entry),
    // with the User.ini text when one is given. Earlier objects are gone first, as at a restart.
    tavn::ProcessObjects& Objects(std::optional<int> protocol = 0, std::optional<std::string> userIni = {}) {
        objects.reset();
        if (userIni) tavn::test::WriteText(folder.File("User.ini"), *userIni);
        // Ten single-NUL values fill the entries before the eleventh; the protocol byte is
        // appended only when given, so an empty optional leaves the block without that entry.
        std::vector<std::string> values(10, std::string(1, '\0'));
        if (protocol) values.push_back(std::string(1, static_cast<char>(*protocol)));
        block = tavn::BuiltInEntries::Encode(values, kFormat);
        tavn::ProcessConfig config;
        // The pointer lets tests move time through the fixture's clock (tick, AdvanceSeconds)
        // while the run is in progress.
        config.clock = &clock;
        config.builtInBlock = block;
        config.blockFormat = kFormat;
        // SecondArchiveIsPreferredWhenPresent checks that this exact password reaches the archive
        // settings.
        config.archivePassword = std::string(101, 'p');
        config.journalCheckText = kCheckText;
        config.gameSettings = MakeGameSettingsDefinition({});
        objects.emplace(std::move(config));
        return *objects;
    }

    bool RunProgram(tavn::ProcessObjects& process) {
        // The runtime serves as devices for the engine and as both devices and screens for the
        // game. The result is false when no platform attaches, and true even when the environment
        // fails to open.
        return tavn::RunEngineMain(process, runtime, [&] { RunGameMain(process, runtime, runtime); });
    }

    // Every saved file and the executing marker live under variable/ in the test folder.
    std::string Variable(const std::string& name) const { return folder.File("variable/" + name); }

    // The journal as a fresh run would load it.
    int32_t SavedCount(const std::string& counter, const std::string& sub = "") {
        // A separate Journal loaded from disk shows what was saved, not what the run holds in
        // memory. The default sub "" picks the entry with an empty name, and 0 comes back when no
        // entry matches.
        tavn::Journal journal(objects->services, kCheckText);
        EXPECT_TRUE(journal.Load());
        for (const tavn::JournalEntry& entry : *journal.Read(counter)) {
            if (entry.name == sub) return entry.value;
        }
        return 0;
    }

    TestFolder folder;
    tavn::test::FakeClock clock;
    RecordingRuntime runtime;
    std::vector<uint8_t> block;
    std::optional<tavn::ProcessObjects> objects;
};

TEST_F(StartupTest, ARunMarksItselfExecutingAndSavesEveryFile) {
    tavn::ProcessObjects& process = Objects();
    // The output folder is made beforehand here; MarkerIsWrittenOnAFreshTerminalToo covers the
    // case where start-up has to make it.
    fs::create_directories(folder.File("variable/output"));
    bool markerDuringRun = false;
    runtime.gamesToPlay = 1;
    // The marker is sampled inside PlayGame, the only moment it is expected to exist.
    runtime.duringGame = [&] { markerDuringRun = fs::exists(Variable("output/executing")); };

    ASSERT_TRUE(RunProgram(process));
    EXPECT_TRUE(markerDuringRun);
    EXPECT_FALSE(fs::exists(Variable("output/executing")));
    for (const char* file : {"Journal.dat", "GameSettings.dat", "Save.dat", "HighScores.dat"}) {
        EXPECT_TRUE(fs::exists(Variable(file))) << file;
    }
    EXPECT_EQ(SavedCount("Game Launches"), 1);
    EXPECT_EQ(SavedCount("Game Exits"), 1);
    EXPECT_EQ(runtime.calls.front(), "CreateEnvironment");
    // Audio is torn down before the environment, and both are the last two calls.
    EXPECT_EQ(std::vector(runtime.calls.end() - 2, runtime.calls.end()),
              (std::vector<std::string>{"TeardownAudio", "TeardownEnvironment"}));
}

// The start-up report names the steps of the start in the order they ran, each with its time.
TEST_F(StartupTest, TheStartUpReportNamesItsStepsInOrder) {
    tavn::ProcessObjects& process = Objects();
    ASSERT_TRUE(RunProgram(process));
    // Finish closes the report with the named step. The fake clock is never moved, so each step's
    // expected time is 0.
    const std::string report = process.services.Startup().Finish("first frame");
    size_t from = 0;
    for (const char* step : {"(start ", ", process objects 0", ", platform and files 0", ", high scores 0", ", first frame 0)"}) {
        const size_t at = report.find(step, from);
        ASSERT_NE(at, std::string::npos) << step << " in " << report;
        // The search resumes at the found step, so the steps must appear in the listed order; each
        // pattern starts with ", " and so cannot match the step before it.
        from = at;
    }
}

TEST_F(StartupTest, MarkerIsWrittenOnAFreshTerminalToo) {
    tavn::ProcessObjects& process = Objects();
    bool markerDuringRun = false;
    runtime.gamesToPlay = 1;
    runtime.duringGame = [&] { markerDuringRun = fs::exists(Variable("output/executing")); };
    ASSERT_TRUE(RunProgram(process));
    EXPECT_TRUE(markerDuringRun) << "the output folder the marker needs is made at start-up";
    EXPECT_FALSE(fs::exists(Variable("output/executing")));
}

TEST_F(StartupTest, WithoutAPlatformNothingRuns) {
    // An absent entry and the codes 6 and 9 must each leave the program without a platform.
    for (const std::optional<int> protocol : {std::optional<int>{}, std::optional<int>{6}, std::optional<int>{9}}) {
        tavn::ProcessObjects& process = Objects(protocol);
        EXPECT_FALSE(RunProgram(process));
        // A failed attach stops before any device call and before the journal is written; the
        // reason shows in the last report.
        EXPECT_TRUE(runtime.calls.empty());
        EXPECT_FALSE(fs::exists(Variable("Journal.dat")));
        EXPECT_NE(process.services.LastReport().find("[ CEng ] Failed to attach to a platform\n"), std::string::npos);
    }
}

TEST_F(StartupTest, UserKeyChoosesAProtocolOnlyWhenTheBuiltInOneIsNone) {
    EXPECT_EQ(tavn::ProtocolForUserKey("OPEN"), tavn::PlatformOpen);
    EXPECT_EQ(tavn::ProtocolForUserKey("itbox"), tavn::PlatformItbox);
    EXPECT_EQ(tavn::ProtocolForUserKey("GamesTec"), tavn::PlatformShell);
    EXPECT_EQ(tavn::ProtocolForUserKey("gamesnet"), tavn::PlatformShell);
    // The whole key must match: "opened" starts with a known key but still maps to none.
    EXPECT_EQ(tavn::ProtocolForUserKey("opened"), tavn::PlatformNone);

    // With built-in code 0 the User.ini key is read; "opened" matches nothing, so the run still
    // succeeds with PlatformNone.
    ASSERT_TRUE(RunProgram(Objects(0, "[PlatformCommunicationProtocols]=[opened]\n")));
    EXPECT_EQ(objects->platform.GetProtocol(), tavn::PlatformNone);
}

TEST_F(StartupTest, EnvironmentFailureSkipsTheGameButStillShutsDown) {
    tavn::ProcessObjects& process = Objects();
    fs::create_directories(folder.File("variable/output"));
    runtime.environmentOpens = false;
    // A failed environment still returns true. Teardown still runs and the journal is still saved,
    // but no launch is counted.
    ASSERT_TRUE(RunProgram(process));
    EXPECT_EQ(runtime.calls,
              (std::vector<std::string>{"CreateEnvironment", "TeardownAudio", "TeardownEnvironment"}));
    EXPECT_FALSE(fs::exists(Variable("output/executing")));
    EXPECT_TRUE(fs::exists(Variable("Journal.dat")));
    EXPECT_EQ(SavedCount("Game Launches"), 0);
}

TEST_F(StartupTest, AnEarlyStopLeavesTheFilesOfEarlierRunsAsTheyWere) {
    enum class Stop { Attach, Environment, Scene };
    for (const Stop stop : {Stop::Attach, Stop::Environment, Stop::Scene}) {
        SCOPED_TRACE(static_cast<int>(stop));
        TestFolder runFolder;
        tavn::ProcessObjects& earlier = Objects();
        // Resetting the runtime clears the recorded calls, the flags and the duringGame hook
        // between the two runs.
        runtime = {};
        runtime.gamesToPlay = 1;
        // Setting a balance during play makes the earlier run leave settings that a later stopped
        // run could disturb.
        runtime.duringGame = [&] { earlier.gameSettings.SetBalance(kMainVariable, 1234.5f); };
        ASSERT_TRUE(RunProgram(earlier));
        objects.reset();  // the earlier run ends, as its process would
        auto before = tavn::test::FolderContents(runFolder.Path());

        // Code 9 makes the attach fail; otherwise attach succeeds and the environment or scene
        // flag decides where the run stops.
        tavn::ProcessObjects& process = Objects(stop == Stop::Attach ? std::optional<int>{9} : std::optional<int>{0});
        runtime = {};
        runtime.environmentOpens = stop != Stop::Environment;
        runtime.sceneBuilds = stop != Stop::Scene;
        EXPECT_EQ(RunProgram(process), stop != Stop::Attach);
        objects.reset();

        auto after = tavn::test::FolderContents(runFolder.Path());
        // A failed attach writes an error log, the one new file allowed.
        if (stop == Stop::Attach) after.erase("variable/output/error.txt");
        if (stop == Stop::Scene) {  // the launch that ended without a game is counted, nothing else changes
            // The prefix match drops Journal.dat and any path beginning with it from both
            // snapshots, since a scene stop still records its launch.
            const auto journal = [](const auto& entry) { return entry.first.starts_with("variable/Journal.dat"); };
            std::erase_if(after, journal);
            std::erase_if(before, journal);
        }
        EXPECT_EQ(after, before);
    }
}

TEST_F(StartupTest, GameAsksForItsEnvironment) {
    ASSERT_TRUE(RunProgram(Objects()));
    const tavn::EngineCreationParameters& p = runtime.lastParameters;
    EXPECT_EQ(p.DriverType, 4);
    EXPECT_EQ(std::tie(p.DesignWidth, p.DesignHeight, p.WindowWidth, p.WindowHeight), std::tuple(800, 600, 800, 600));
    EXPECT_EQ(std::tie(p.ColourBits, p.FrameRate, p.AudioDevice), std::tuple(32, 20, 1));
    EXPECT_FALSE(p.Fullscreen || p.Physics || p.StencilBuffer || p.AntiAlias || p.NoMipMaps || p.KeepWindow);
}

TEST_F(StartupTest, SecondArchiveIsPreferredWhenPresent) {
    for (const bool second : {false, true}) {
        // The file persists in the fixture folder, so the second pass sees data.2.fsp while the
        // first pass falls back to data.fsp.
        if (second) tavn::test::WriteText(folder.File("data.2.fsp"), "");
        tavn::ProcessObjects& process = Objects();
        ASSERT_TRUE(RunProgram(process));
        EXPECT_EQ(process.archive.archiveName, second ? "data.2.fsp" : "data.fsp");
        EXPECT_EQ(process.archive.secondArchive, second);
        EXPECT_EQ(process.archive.password, std::string(101, 'p'));
    }
}

TEST_F(StartupTest, PriceOfPlayOtherThanOnePoundMeansFiftyPence) {
    const struct {
        const char* line;
        int32_t price;
    } cases[] = {{"", 100}, {"[PriceOfPlay]=[100]\n", 100}, {"[PriceOfPlay]=[200]\n", 50},
                 {"[PriceOfPlay]=[20]\n", 50}, {"[PriceOfPlay]=[abc]\n", 50}};
    for (const auto& c : cases) {
        tavn::ProcessObjects& process = Objects(0, c.line);
        ASSERT_TRUE(RunProgram(process));
        EXPECT_EQ(process.gameSettings.PriceOfPlay(0), c.price) << c.line;
    }
}

TEST_F(StartupTest, WeeklyResetKeepsTheTopThreeAndSetsTheNextDeadline) {
    tavn::ProcessObjects& process = Objects();
    // No Save.dat exists, so the reset runs at once and the next deadline is tick 5000 plus the
    // period.
    clock.tick = 5000;
    ASSERT_TRUE(RunProgram(process));
    EXPECT_EQ(process.services.Saved().resetDeadline, 5000u + kHighScoreResetPeriodMs);
    std::vector<int32_t> scores;
    for (int position = 0; position < 10; ++position) {
        scores.push_back(tavn::HighScoreTable::ScoreOf(process.highScores.EntryAt(position)));
    }
    // The defaults 20 to 11 keep their top three; seven fresh entries score 20 down to 14.
    EXPECT_EQ(scores, (std::vector<int32_t>{20, 20, 19, 19, 18, 18, 17, 16, 15, 14}));
}

TEST_F(StartupTest, NoResetBeforeTheDeadlineAndSaveDataIsNotRewritten) {
    fs::create_directories(folder.File("variable"));
    tavn::SaveData saved;
    // The deadline is 100000 and the tick is 99999, one before it, so no reset runs and Save.dat
    // keeps its modification time.
    saved.resetDeadline = 100'000;
    ASSERT_TRUE(saved.Write(Variable("Save.dat")));
    const auto before = fs::last_write_time(Variable("Save.dat"));
    clock.tick = 99'999;
    tavn::ProcessObjects& process = Objects();
    ASSERT_TRUE(RunProgram(process));
    EXPECT_EQ(process.services.Saved().resetDeadline, 100'000u);
    EXPECT_EQ(fs::last_write_time(Variable("Save.dat")), before);
}

TEST(GoldenTicketSwitch, ReadsTheThirdValueAfterTheTag) {
    const struct {
        const char* reply;
        bool on;
    } cases[] = {{"XINI,0,0,1\r\n", true}, {" XINI,0,0,1,9 ", true}, {"XINI,0,0,01", true}, {"XINI,0,0,0\r\n", false},
                 {"XINI,0,1", false},      {"XINI,1,1,2", false},    {"XINI,0,0,", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(GoldenTicketSwitchedOn(c.reply), c.on) << c.reply;
}

TEST_F(StartupTest, SessionCountsChargesAndSavesEachGame) {
    tavn::ProcessObjects& process = Objects();
    // SessionLoop is called without RunEngineMain, so the platform is attached here first.
    ASSERT_TRUE(process.platform.Attach(0));
    runtime.gamesToPlay = 2;
    runtime.level = 2;
    // Each game lasts 61.7 seconds on the fake clock. The expected duration of 122 is 61 + 61,
    // with each game counted in whole seconds.
    runtime.duringGame = [&] { clock.AdvanceSeconds(61.7); };
    SessionLoop(process, runtime);

    EXPECT_EQ(runtime.calls, (std::vector<std::string>{"PrepareGameStart", "InitialiseGameScene", "RunFrontEnd",
                                                       "PrepareCashpot", "PlayGame", "RunFrontEnd", "PrepareCashpot",
                                                       "PlayGame", "RunFrontEnd", "ReleaseGameObjects"}));
    EXPECT_EQ(SavedCount("Total Game Plays"), 2);
    EXPECT_EQ(SavedCount("Game Plays", "Level 2"), 2);
    EXPECT_EQ(SavedCount("Game Duration"), 122);
    // Two games at level 2 cost 24 each from the main variable and 6 each from the cashpot.
    EXPECT_FLOAT_EQ(process.gameSettings.Balance(kMainVariable), -48.0f);
    EXPECT_FLOAT_EQ(process.gameSettings.Balance(kCashpotVariable), -12.0f);
}

TEST_F(StartupTest, APaidGameIsOnTheSavedBooksWhileItIsPlayed) {
    tavn::ProcessObjects& process = Objects();
    ASSERT_TRUE(process.platform.Attach(0));
    runtime.gamesToPlay = 1;
    runtime.level = 3;
    // The counts and the 24 charge are read from disk inside PlayGame, so they must be saved
    // before play starts, not after it.
    runtime.duringGame = [&] {
        EXPECT_EQ(SavedCount("Total Game Plays"), 1);
        EXPECT_EQ(SavedCount("Game Plays", "Level 3"), 1);
        tavn::GameSettingsFile saved(process.services, MakeGameSettingsDefinition({}));
        ASSERT_TRUE(saved.Load());
        EXPECT_FLOAT_EQ(saved.Balance(kMainVariable), -24.0f);
    };
    SessionLoop(process, runtime);
    EXPECT_EQ(std::ranges::count(runtime.calls, "PlayGame"), 1);
}

TEST_F(StartupTest, QuitDuringAGameEndsTheSessionAfterSaving) {
    tavn::ProcessObjects& process = Objects();
    ASSERT_TRUE(process.platform.Attach(0));
    runtime.gamesToPlay = 5;
    // The quit raised in the first game ends the loop although four more games were allowed; the
    // play is still saved and objects are released.
    runtime.duringGame = [&] { process.services.RaiseQuitRequest(); };
    SessionLoop(process, runtime);
    EXPECT_EQ(std::ranges::count(runtime.calls, "PlayGame"), 1);
    EXPECT_EQ(SavedCount("Total Game Plays"), 1);
    EXPECT_EQ(runtime.calls.back(), "ReleaseGameObjects");
}

TEST_F(StartupTest, SceneFailureQuitsWithoutAGame) {
    tavn::ProcessObjects& process = Objects();
    // A failed scene raises a quit and goes straight to ReleaseGameObjects; the front end never
    // runs.
    runtime.sceneBuilds = false;
    runtime.gamesToPlay = 1;
    SessionLoop(process, runtime);
    EXPECT_TRUE(process.services.QuitRequested());
    EXPECT_EQ(runtime.calls,
              (std::vector<std::string>{"PrepareGameStart", "InitialiseGameScene", "ReleaseGameObjects"}));
}

TEST_F(StartupTest, ACutShortArchiveIsReportedToTheErrorLog) {
    tavn::ProcessObjects& process = Objects();
    tavn::sys::rar::RarWriter writer(tavn::sys::rar::RarWriteOptions{});
    ASSERT_TRUE(writer.Add("Deck-1Remaining.txt", std::vector<uint8_t>{'1', '\n'}));
    std::vector<uint8_t> archive = writer.Finish().value();
    archive.resize(archive.size() - 8);  // the end header
    tavn::test::WriteBytes(folder.File("data5.fsp"), archive);
    // The member comes before the removed bytes, so it is still found; the missing end is only
    // reported.
    EXPECT_TRUE(tavn::ExtractRarMember("data5.fsp", "Deck-1Remaining.txt", "").Found());
    EXPECT_NE(process.services.LastReport().find("[ CReadFile ] data5.fsp: cut short"), std::string::npos)
        << process.services.LastReport();
}

}  // namespace
}  // namespace wyndale
