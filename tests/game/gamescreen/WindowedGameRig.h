// The game's scene for windowed tests: the build's own media archives linked into a fresh folder,
// the process's objects on a clock that moves on by the frame-rate cap's waits, the window open on
// the OpenGL driver and the scene built. Skipped without a display.
#pragma once

#include "app/ProcessObjects.h"
#include "core/EnvironmentRig.h"
#include "game/GameMain.h"
#include "game/GameSettingsDefinition.h"
#include "game/ScreenClock.h"
#include "game/cards/ArchiveDeckSource.h"
#include "game/scene/GameScene.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace wyndale::test {

class WindowedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tavn::test::DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<tavn::test::DisplayGuard>();
        folder.LinkRunFiles({kFirstArchive, "Sounds.fsp", kDeckArchive});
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
    }

    // What the test built on the scene goes before the scene.
    virtual void ReleaseParts() {}

    void TearDown() override {
        if (!objects) return;
        ReleaseParts();
        scene.reset();
        objects->ReleaseMedia();
        objects->environment.TeardownEnvironment();
    }

    static constexpr int32_t kOpenGlDriver = 7;
    tavn::test::TestFolder folder;
    ScreenClock clock;
    std::unique_ptr<tavn::test::DisplayGuard> guard;
    std::unique_ptr<tavn::ProcessObjects> objects;
    std::unique_ptr<GameScene> scene;
};

}  // namespace wyndale::test
