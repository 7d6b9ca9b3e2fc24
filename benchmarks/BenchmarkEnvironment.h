// An environment for benchmarks: the objects it works with, in a temporary working folder that is
// removed afterwards, and a device opened at the game's size.
#pragma once

#include "base/SystemServices.h"
#include "core/Environment.h"
#include "core/InputReceiver.h"
#include "persist/GameSettingsFile.h"
#include "persist/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class BenchmarkEnvironment {
public:
    explicit BenchmarkEnvironment(const std::string& caption) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wyndale-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
        services_.emplace();
        settings_.emplace(*services_, std::span<const uint8_t>(), Format());
        gameSettings_.emplace(*services_, tavn::GameSettingsDefinition{});
        input_.emplace(tavn::sys::SystemClock(), [] { return 0; });
        environment_.emplace(tavn::sys::SystemClock(), *services_, *settings_, *gameSettings_, *input_, [] { return 0; });
        environment_->SetOptions(tavn::EnvironmentOptions{false, "Bench", caption});
    }
    ~BenchmarkEnvironment() {
        environment_->TeardownEnvironment();
        environment_.reset();
        input_.reset();
        gameSettings_.reset();
        settings_.reset();
        services_.reset();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(path_);
    }
    BenchmarkEnvironment(const BenchmarkEnvironment&) = delete;
    BenchmarkEnvironment& operator=(const BenchmarkEnvironment&) = delete;

    // Opens the device of the driver code at 800 by 600; false when it did not open.
    bool Open(int32_t driver, int32_t frameRate) {
        tavn::EngineCreationParameters record{};
        record.DriverType = driver;
        record.DesignWidth = record.WindowWidth = 800;
        record.DesignHeight = record.WindowHeight = 600;
        record.FrameRate = frameRate;
        return environment_->CreateEnvironment(record);
    }

    void Frame() {
        environment_->BeginFrame();
        environment_->EndFrame();
    }

    tavn::Environment& Environment() { return *environment_; }
    const std::string& Folder() const { return path_; }

private:
    static tavn::BuiltInBlockFormat Format() {
        return {std::string(70, 'B'), std::string(30, 'E'), "BenchBlock1"};
    }

    std::string path_;                                     // the working folder
    std::optional<tavn::SystemServices> services_;         // the toolbox
    std::optional<tavn::SettingsStore> settings_;          // no User.ini, no built-in entries
    std::optional<tavn::GameSettingsFile> gameSettings_;   // no sections
    std::optional<tavn::InputReceiver> input_;             // input of the window
    std::optional<tavn::Environment> environment_;         // the environment measured
};
