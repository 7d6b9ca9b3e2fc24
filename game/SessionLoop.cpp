/*
 * Runs a session through GameScreens. It prepares the game start and builds the scene once, then
 * alternates the front-end and a game. Each game is booked at the level just prepared, then timed,
 * and every file is saved after it. If the scene cannot be built, the quit request is raised and
 * the objects are released without a game.
 */
#include "game/SessionLoop.h"

#include "app/ProcessObjects.h"
#include "base/Timer.h"
#include "game/GameScreens.h"
#include "game/play/RoundFlow.h"

namespace wyndale {
namespace {

void SaveBooks(tavn::ProcessObjects& objects) {
    objects.gameSettings.Save();
    objects.journal.Save();
}

void SaveEverything(tavn::ProcessObjects& objects) {
    objects.highScores.Save();
    objects.services.WriteSaveData();
    SaveBooks(objects);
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
        BookPaidGame(objects.journal, objects.gameSettings, screens.GameLevel());
        // The host has taken the stake: a power cut during the game must not leave it off the books.
        SaveBooks(objects);
        tavn::Timer stopwatch(objects.services.Clock());
        screens.PlayGame();
        objects.journal.Add("Game Duration", static_cast<int32_t>(stopwatch.Elapsed()));
        SaveEverything(objects);
        // A quit raised during a game ends the loop only after that game's duration and files have
        // been saved.
        if (objects.services.QuitRequested()) break;
    }
    screens.ReleaseGameObjects();
}

}  // namespace wyndale
