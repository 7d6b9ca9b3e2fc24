// Test fixtures for the environment: the process objects it works with (services, settings over
// a User.ini text and built-in entries, two game sections, the input receiver) built in a fresh
// folder, and a guard that gives windowed tests the display to themselves.
#pragma once

#include "base/SystemServices.h"
#include "core/Environment.h"
#include "core/InputReceiver.h"
#include "persist/BuiltInEntries.h"
#include "persist/GameSettingsFile.h"
#include "persist/SettingsStore.h"
#include "support/OpenGlDriverPin.h"
#include "support/TestFolder.h"
#include "sys/DesktopWindows.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tavn::test {

inline const BuiltInBlockFormat kRigFormat{std::string(70, '<'), std::string(30, '>'), "Key-Of-11ch"};

// Built-in entry values "1" to "11" of one byte each; 0 leaves every choice to the game.
inline std::vector<std::string> BuiltInBytes(const std::vector<std::pair<int, int>>& set) {
    std::vector<std::string> values(11, std::string(1, '\0'));
    for (const auto& [entry, value] : set) values[static_cast<size_t>(entry - 1)] = std::string(1, static_cast<char>(value));
    return values;
}

// Two game sections, each with one balance, priced 100 and 200 pence.
inline GameSettingsDefinition TwoSections() {
    GameSettingsDefinition definition;
    definition.productName = "Rig";
    for (int price : {100, 200}) {
        GameSectionDefinition section;
        section.priceOfPlay = price;
        section.maximumPrize = 2500;
        section.payoutPercentage = 80;
        GameVariableDefinition balance;
        balance.name = "Balance" + std::to_string(price);
        section.variables.push_back(balance);
        definition.sections.push_back(section);
    }
    return definition;
}

// The objects an environment works with, in their construction order.
struct EnvironmentRig {
    explicit EnvironmentRig(const std::string& userIni = "", std::vector<std::string> builtIn = BuiltInBytes({}))
        : userIniWritten((WriteText(folder.File("User.ini"), userIni), true)),
          block(BuiltInEntries::Encode(builtIn, kRigFormat)),
          settings(services, block, kRigFormat),
          gameSettings(services, TwoSections()) {
        environment.SetOptions(EnvironmentOptions{false, "Rig", "Rig notice"});
    }

    // Creates the environment with a device of the driver code and size; false when it did not open.
    bool OpenDevice(int32_t code, int32_t width = 800, int32_t height = 600) {
        EngineCreationParameters record{};
        record.DriverType = code;
        record.WindowWidth = width;
        record.WindowHeight = height;
        return environment.CreateEnvironment(record);
    }

    TestFolder folder;
    bool userIniWritten;
    FakeClock clock;
    int protocol = 0;  // the platform protocol the environment and the input see
    InputReceiver input{clock, [this] { return protocol; }};
    SystemServices services{clock};
    std::vector<uint8_t> block;
    SettingsStore settings;
    GameSettingsFile gameSettings;
    Environment environment{sys::SystemClock(), services, settings, gameSettings, input, [this] { return protocol; }};
};

// Holds the display for one windowed test at a time across test processes and keeps the display's
// OpenGL driver loaded for the leak check; Available tells whether there is a display to test on.
class DisplayGuard {
public:
    DisplayGuard() {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr) return;
        const std::string path = "/tmp/wyndale-display" + std::string(display) + ".lock";
        descriptor_ = ::open(path.c_str(), O_CREAT | O_RDWR, 0666);
        if (descriptor_ >= 0) ::flock(descriptor_, LOCK_EX);
        KeepOpenGlDriverLoaded();
    }
    ~DisplayGuard() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    static bool Available() { return sys::DisplayAvailable(); }

private:
    int descriptor_ = -1;  // the lock file, held while the guard lives
};

// Hides the display from the process while it lives (libraries already connected keep theirs).
class HiddenDisplay {
public:
    HiddenDisplay() {
        if (const char* display = std::getenv("DISPLAY")) saved_ = display;
        ::unsetenv("DISPLAY");
    }
    ~HiddenDisplay() {
        if (saved_) ::setenv("DISPLAY", saved_->c_str(), 1);
    }
    HiddenDisplay(const HiddenDisplay&) = delete;
    HiddenDisplay& operator=(const HiddenDisplay&) = delete;

private:
    std::optional<std::string> saved_;  // the display named before
};

}  // namespace tavn::test
