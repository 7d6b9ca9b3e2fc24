/*
 * Implements GameScreens over a scene, money rules and recall. In terminal mode, each choice to
 * play or leave is handed to the front-end; in one-game mode, a single game is paid for and the
 * next call declines.
 */
#include "game/WyndaleScreens.h"

#include "app/ProcessObjects.h"
#include "game/money/MoneyRules.h"
#include "game/scene/GameScene.h"

#include <cstdio>

namespace wyndale {
namespace {

constexpr const char* kModule = "CStart";

// After the first frame of the front-end: the start-up is over, and its report goes to the
// standard output. Called once.
bool ReportStartup(void* context) {
    tavn::StartupTimes& startup = static_cast<tavn::SystemServices*>(context)->Startup();
    if (!startup.Finished()) {
        // Finish returns the report text, and it is printed only once, because Finished holds from
        // then on.
        std::printf("Wyndale %s\n", startup.Finish("front-end's first frame").c_str());
        std::fflush(stdout);
    }
    return false;
}

}  // namespace

WyndaleScreens::WyndaleScreens(GameScene& scene, MoneyRules& money, GameRecall& recall, SessionMode mode)
    : scene_(scene), money_(money), game_(scene, money, recall), frontEnd_(scene, money), mode_(mode) {}

bool WyndaleScreens::InitialiseGameScene() { return wyndale::InitialiseGameScene(scene_); }

bool WyndaleScreens::RunFrontEnd() {
    if (mode_ == SessionMode::Terminal) {
        tavn::SystemServices& services = scene_.objects.services;
        // The after-frame callback is installed only while start-up is unfinished, so the report
        // comes from the front-end's first frame.
        if (!services.Startup().Finished()) {
            scene_.objects.environment.ToggleAfterFrameCallback({&ReportStartup, &services});
        }
        return frontEnd_.Run(lastScore_);
    }
    // A second call returns false, which ends the session after the one game.
    if (oneGameTaken_) return false;
    oneGameTaken_ = true;
    return TakeStakeForOneGame();
}

void WyndaleScreens::ReleaseGameObjects() { wyndale::ReleaseGameObjects(scene_.objects); }

bool WyndaleScreens::TakeStakeForOneGame() {
    tavn::CPlatformCommunicationProtocols& platform = scene_.objects.platform;
    platform.GetBank(true);
    const int32_t price = money_.PriceOfPlay();
    // With no host protocol and the credit below the price, the price is added: for example, a
    // credit of 40 and a price of 100 give 140 before the stake is taken.
    if (platform.GetProtocol() == tavn::PlatformNone && platform.GetCredit(true) < price) platform.AddCredit(price);
    platform.GetCredit(true);
    if (frontEnd_.TakeStake()) return true;
    // If the stake cannot be taken, the session ends with an error instead of a game.
    scene_.objects.services.ReportError(kModule, "No credit for a game");
    return false;
}

}  // namespace wyndale
