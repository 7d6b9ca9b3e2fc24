// Test fixture for the platform link: a fresh folder, a clock the test drives, a link whose
// built-in entry "11" holds a chosen code and whose waits are short, and a host simulator.
#pragma once

#include "base/SystemServices.h"
#include "persist/GameSettingsFile.h"
#include "persist/SettingsStore.h"
#include "platform/CPlatformCommunicationProtocols.h"
#include "platform/HostSimulator.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavn::test {

class PlatformLinkFixture : public ::testing::Test {
protected:
    static constexpr int kWaitMs = 5000;      // replies come at once; this only ends a failing test
    static constexpr int kShortWaitMs = 200;  // for hosts that are silent on purpose
    static inline const BuiltInBlockFormat kFormat{std::string(70, 'S'), std::string(30, 'E'), "ScrambleKey"};

    // A new link whose built-in entry "11" holds the code (none: no entry "11"), with new
    // services (the QuitRequest lowered) and no error reports yet.
    CPlatformCommunicationProtocols& Link(std::optional<int> builtInCode = 0, int waitMs = kWaitMs) {
        link.reset();
        settings.reset();
        services.emplace(clock);
        ClearReports();
        std::vector<std::string> values(10, std::string(1, '\0'));
        if (builtInCode) values.push_back(std::string(1, static_cast<char>(*builtInCode)));
        block = BuiltInEntries::Encode(values, kFormat);
        settings.emplace(*services, block, kFormat);
        link.emplace(*services, *settings, gameSettings);
        link->SetWaits({waitMs, waitMs, waitMs, waitMs});
        link->SetShowCursorHook([this] { ++cursorShown; });
        return *link;
    }

    // Starts the simulator; the test fails at once when it does not listen.
    HostSimulator& Host(const std::vector<std::string>& arguments) {
        host.reset();
        host = std::make_unique<HostSimulator>(arguments);
        EXPECT_TRUE(host->Ready()) << "wyndale-hostsim did not start";
        return *host;
    }

    // A link attached by the code to the simulator speaking the protocol.
    CPlatformCommunicationProtocols& Attached(int code, std::vector<std::string> arguments, int waitMs = kWaitMs) {
        Host(arguments);
        CPlatformCommunicationProtocols& platform = Link(0, waitMs);
        EXPECT_TRUE(platform.Attach(code)) << ErrorText();
        return platform;
    }

    // Every error report written so far, wherever the variable folder was at the time.
    std::string ErrorText() const {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            if (entry.path().filename() == "error.txt") text += ReadText(entry.path().string());
        }
        return text;
    }

    void ClearReports() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            if (entry.path().filename() == "error.txt") files.push_back(entry.path());
        }
        for (const auto& file : files) std::filesystem::remove(file);
    }

    bool QuitRequested() const { return services->QuitRequested(); }

    // True when the link reported exactly this message.
    bool Reported(const std::string& message) const {
        return ErrorText().find("[ CPlatformCommunicationProtocols ] " + message + "\n") != std::string::npos;
    }

    TestFolder folder;
    FakeClock clock;
    std::optional<SystemServices> services;
    std::vector<uint8_t> block;
    std::optional<SettingsStore> settings;
    std::optional<CPlatformCommunicationProtocols> link;
    const GameSettingsFile* gameSettings = nullptr;  // the price of play, or none
    std::unique_ptr<HostSimulator> host;             // ended before the folder goes
    int cursorShown = 0;                             // times the link made the cursor visible
};

}  // namespace tavn::test
