#include "game/SessionLoop.h"

#include "core/ProcessObjects.h"
#include "core/Timer.h"
#include "game/GameScreens.h"

#include <string>

namespace wyndale {
namespace {

// Counts the coming game and charges its stake to the payout balances.
void BookGameStart(tavn::ProcessObjects& objects, int level) {
    objects.journal.Add("Total Game Plays", 1);
    objects.journal.Add("Game Plays", "Level " + std::to_string(level), 1);
}

void SaveEverything(tavn::ProcessObjects& objects) {
    objects.highScores.Save();
    objects.services.WriteSaveData();
    objects.gameSettings.Save();
    objects.journal.Save();
}

}  // namespace

void SessionLoop(tavn::ProcessObjects& objects, GameScreens& screens) {
    screens.PrepareGameStart();
    if (!screens.InitialiseGameScene()) {
        objects.services.RaiseQuitRequest();
        screens.ReleaseGameObjects();
        return;
    }
    while (screens.RunFrontEnd()) {
        screens.PrepareCashpot();
        BookGameStart(objects, screens.GameLevel());
        tavn::Timer stopwatch(objects.services.Clock());
        objects.gameSettings.ChargeStake(tavn::GameSettingsFile::kAllSections, objects.gameSettings.PriceOfPlay(0));
        screens.PlayGame();
        objects.journal.Add("Game Duration", static_cast<int32_t>(stopwatch.Elapsed()));
        SaveEverything(objects);
        if (objects.services.QuitRequested()) break;
    }
    screens.ReleaseGameObjects();
}

}  // namespace wyndale
