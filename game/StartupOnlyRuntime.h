// The devices and screens the program runs with while it has no window, video, audio or game
// screens of its own: no device is opened and the front-end declines at once. A run then goes
// through the whole start-up and shut-down (platform, every file, the executing marker, the
// launch and exit counts) and ends cleanly without a game.
#pragma once

#include "core/EngineDevices.h"
#include "game/GameScreens.h"

namespace wyndale {

class StartupOnlyRuntime final : public tavn::EngineDevices, public GameScreens {
public:
    bool CreateEnvironment(const tavn::EngineCreationParameters&) override { return true; }
    void TeardownAudio() override {}
    void TeardownEnvironment() override {}

    void PrepareGameStart() override {}
    int GameLevel() const override { return 0; }
    bool InitialiseGameScene() override { return true; }
    bool RunFrontEnd() override { return false; }
    void PrepareCashpot() override {}
    void PlayGame() override {}
    void ReleaseGameObjects() override {}
};

}  // namespace wyndale
