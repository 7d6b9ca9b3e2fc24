// Environment creation's failures and the frame guards, without a device.
#include "core/Environment.h"
#include "EnvironmentRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavn {
namespace {

using test::BuiltInBytes;
using test::EnvironmentRig;
using ::testing::HasSubstr;

// Reads the error log the environment writes under the rig's output folder. Each test reads it
// after creation to see which failures were reported.
std::string ErrorLog(EnvironmentRig& rig) { return test::ReadText(rig.services.OutputFolder() + "/error.txt"); }

// Builds a creation record with a 320 by 240 window and the given driver and audio codes. Every
// other field stays zero from value initialization. The 320 and 240 come back in the design-size
// test.
EngineCreationParameters Record(int32_t driver, int32_t audio = 0) {
    EngineCreationParameters record{};
    record.DriverType = driver;
    record.WindowWidth = 320;
    record.WindowHeight = 240;
    record.AudioDevice = audio;
    return record;
}

// An audio module that opens or refuses its device.
class FakeAudio final : public AudioDevices {
public:
    // Stores the code it was asked for and answers with opens, so a case can make opening the
    // device fail.
    bool CreateAudioDevice(int code) override {
        created = code;
        return opens;
    }
    void TeardownAudioDevice() override { ++teardowns; }
    bool ListenerExists() const override { return false; }
    void MoveListener(const irr::core::vector3df&) override {}

    bool opens = true;  // what creation answers
    int created = 0;    // the code asked for
    int teardowns = 0;  // times released
};

// A null record fails before any device work. Only the invalid-parameters line is logged, without
// the closing failure line, and no quit is requested.
TEST(EnvironmentTest, MissingRecordIsReportedAtOnce) {
    EnvironmentRig rig;
    EXPECT_FALSE(rig.environment.CreateEnvironment(nullptr));
    EXPECT_THAT(ErrorLog(rig), HasSubstr("[ Tavn ] Invalid parameters (null)"));
    EXPECT_THAT(ErrorLog(rig), ::testing::Not(HasSubstr("Failed to create game environment!")));
    EXPECT_FALSE(rig.services.QuitRequested());
}

// Driver codes 5 and 6 fail video creation. Each run checks several things: the device failure
// names the code, the general failure line comes later in the log, quit is requested, and neither
// a device code nor a running thread is left behind.
TEST(EnvironmentTest, DirectXDriversAreNotAvailable) {
    for (int driver : {5, 6}) {
        EnvironmentRig rig;
        EXPECT_FALSE(rig.environment.CreateEnvironment(Record(driver)));
        const std::string log = ErrorLog(rig);
        const size_t device = log.find("[ Tavn ] Failed to create video device (" + std::to_string(driver) + ")");
        EXPECT_NE(device, std::string::npos) << log;
        EXPECT_GT(log.find("[ Tavn ] Failed to create game environment!"), device) << "reported last";
        EXPECT_TRUE(rig.services.QuitRequested());
        EXPECT_EQ(rig.environment.Device().DriverCode(), 0);
        EXPECT_FALSE(rig.environment.Thread().Running());
    }
}

// With the display hidden, the automatic driver fails and reports code 10 as the driver it tried.
TEST(EnvironmentTest, AutomaticDriverWithNoDisplayReportsCodeTen) {
    test::HiddenDisplay hidden;
    EnvironmentRig rig;
    EXPECT_FALSE(rig.environment.CreateEnvironment(Record(Environment::kAutomaticDriver)));
    EXPECT_THAT(ErrorLog(rig), HasSubstr("[ Tavn ] Failed to create video device (10)"));
    EXPECT_THAT(ErrorLog(rig), HasSubstr("[ Tavn ] Failed to create game environment!"));
    EXPECT_TRUE(rig.services.QuitRequested());
}

// Built-in entry 1 holding 6 wins over the record's driver 7. The failure names 6, and the stored
// parameters keep 6 rather than the automatic driver.
TEST(EnvironmentTest, DriverOfBuiltInEntryOneWinsAndIsNotAutomatic) {
    EnvironmentRig rig("", BuiltInBytes({{1, 6}}));
    EXPECT_FALSE(rig.environment.CreateEnvironment(Record(7)));
    EXPECT_THAT(ErrorLog(rig), HasSubstr("Failed to create video device (6)"));
    EXPECT_EQ(rig.environment.Parameters().DriverType, 6);
}

// Each case has these fields: code is the record's audio code; module is whether a FakeAudio is
// attached; opens is what it answers; created is the code it should have seen; reported is whether
// a failure for that code is logged. For example, {2, false, ...} has no module, so nothing is
// asked, yet the failure is logged. {4, true, ...} leaves created at 0, so code 4 never reaches
// the module and nothing is reported.
TEST(EnvironmentTest, AudioDeviceIsCreatedThroughTheAudioModule) {
    const struct {
        int code;
        bool module;
        bool opens;
        int created;
        bool reported;
    } cases[] = {{0, true, true, 0, false}, {1, true, true, 1, false}, {3, true, false, 3, true},
                 {2, false, false, 0, true},  {4, true, true, 0, false}};
    for (const auto& c : cases) {
        EnvironmentRig rig;
        FakeAudio audio;
        audio.opens = c.opens;
        if (c.module) rig.environment.SetAudioDevices(&audio);
        // Driver 5 fails video creation, yet the audio module is still asked for codes 1 and 3.
        rig.environment.CreateEnvironment(Record(5, c.code));
        EXPECT_EQ(audio.created, c.created) << c.code;
        const bool reported =
            ErrorLog(rig).find("Failed to create audio device (" + std::to_string(c.code) + ")") != std::string::npos;
        EXPECT_EQ(reported, c.reported) << c.code;
        // Teardown reaches an attached module exactly once, even when its device refused to open
        // (code 3).
        rig.environment.TeardownAudio();
        EXPECT_EQ(audio.teardowns, c.module ? 1 : 0);
    }
}

// Video creation fails with driver 5, yet the record's cap of 20 and its window size are still
// stored, as design size in both the parameters and the scaling. Physics asked for stays off
// without a 3D device.
TEST(EnvironmentTest, CreationStoresCapPhysicsAndDesignSize) {
    EnvironmentRig rig;
    EngineCreationParameters record = Record(5);
    record.FrameRate = 20;
    record.Physics = true;
    rig.environment.CreateEnvironment(record);
    EXPECT_EQ(rig.environment.Pacer().Cap(), 20);
    EXPECT_FALSE(rig.environment.PhysicsEnabled());  // no 3D device, no physics
    EXPECT_EQ(rig.environment.Parameters().DesignWidth, 320);  // the record's window size
    EXPECT_EQ(rig.environment.Parameters().DesignHeight, 240);
    EXPECT_EQ(rig.environment.Scaling().designWidth, 320);
}

// Cap 0 keeps the pacer from waiting. Without a device, both frame calls answer false. The first
// EndFrame still moves the counter from its start to 1. A lone second EndFrame does not, so the
// counter advances once per BeginFrame, as the later pair taking it to 2 shows.
TEST(EnvironmentTest, FrameGuardsWithoutADevice) {
    EnvironmentRig rig;
    rig.environment.Pacer().SetCap(0);
    EXPECT_FALSE(rig.environment.BeginFrame());
    EXPECT_FALSE(rig.environment.EndFrame());
    EXPECT_EQ(rig.environment.FrameCounter(), 1);
    EXPECT_FALSE(rig.environment.EndFrame());  // a second end frame without a begin does nothing
    EXPECT_EQ(rig.environment.FrameCounter(), 1);
    rig.environment.BeginFrame();
    rig.environment.EndFrame();
    EXPECT_EQ(rig.environment.FrameCounter(), 2);
}

TEST(EnvironmentTest, TeardownWithoutDeviceLeavesWindowCoordsAlone) {
    // The settings text seeds Window Coords. Two teardowns in a row with no device both return and
    // leave the stored text untouched.
    EnvironmentRig rig("[Window Coords]=[112,80]\n");
    rig.environment.TeardownEnvironment();
    rig.environment.TeardownEnvironment();
    EXPECT_EQ(rig.settings.Lookup("Window Coords", SettingsStore::Kind::Text), "112,80");
}

}  // namespace
}  // namespace tavn
