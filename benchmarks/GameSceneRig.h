// The game scene for benchmarks: a working folder that links the run folder's media archives, as a
// terminal's folder holds them, and the process's objects with the window open on a driver, as the
// game main routine leaves them.
#pragma once

#include "app/ProcessObjects.h"
#include "game/GameMain.h"
#include "game/GameSettingsDefinition.h"
#include "game/scene/GameScene.h"
#include "sys/DesktopWindows.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class ArchiveFolder {
public:
    ArchiveFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wyndale-scene-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        for (const char* archive : {wyndale::kFirstArchive, "Sounds.fsp", "data5.fsp"}) {
            std::filesystem::create_symlink(std::filesystem::path(WYNDALE_RUN_DIR) / archive, path_ / archive);
        }
        std::filesystem::current_path(path_);
    }
    ~ArchiveFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    ArchiveFolder(const ArchiveFolder&) = delete;
    ArchiveFolder& operator=(const ArchiveFolder&) = delete;

private:
    std::filesystem::path previous_;  // the working directory before
    std::filesystem::path path_;      // the folder
};

constexpr int32_t kOpenGlDriver = 7;

// The objects with the device of the driver code open; none when it did not open.
inline std::unique_ptr<tavn::ProcessObjects> OpenedObjects(int32_t driver = kOpenGlDriver) {
    auto objects = std::make_unique<tavn::ProcessObjects>(
        tavn::ProcessConfig::FromTerminalBuild(wyndale::MakeGameSettingsDefinition({})));
    objects->archive.SetArchiveName(wyndale::kFirstArchive);
    objects->archive.SetPassword(objects->config.archivePassword);
    objects->highScores.Load();
    tavn::EngineCreationParameters record = wyndale::WyndaleCreationParameters();
    record.DriverType = driver;
    if (!objects->environment.CreateEnvironment(record)) return nullptr;
    return objects;
}

inline void Close(tavn::ProcessObjects& objects) {
    objects.ReleaseMedia();
    objects.environment.TeardownEnvironment();
}

// Runs `screen(objects, scene)` on the game scene built with the driver of the benchmark's first
// argument, in a folder of the run's archives; the benchmark is skipped without a display, a
// device or a scene.
template <class Screen>
void RunOnGameScene(benchmark::State& state, Screen screen) {
    if (!tavn::sys::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    ArchiveFolder folder;
    std::unique_ptr<tavn::ProcessObjects> objects = OpenedObjects(static_cast<int32_t>(state.range(0)));
    if (!objects) {
        state.SkipWithError("device did not open");
        return;
    }
    {
        wyndale::GameScene scene(*objects);
        if (wyndale::InitialiseGameScene(scene)) {
            state.SetLabel(objects->environment.Device().DriverName());
            screen(*objects, scene);
        } else {
            state.SkipWithError("the scene was not built");
        }
    }
    Close(*objects);
}
