// Wyndale: builds the process-wide objects, runs the engine main routine with the game main
// routine inside it, and destroys the objects in reverse order as the process ends.

#include "app/EngineMain.h"
#include "app/ProcessObjects.h"
#include "game/GameMain.h"
#include "game/GameSettingsDefinition.h"
#include "game/StartupOnlyRuntime.h"

int main() {
    wyndale::StartupOnlyRuntime runtime;
    tavn::ProcessObjects objects(tavn::ProcessConfig::FromTerminalBuild(wyndale::MakeGameSettingsDefinition({})));
    const bool ran =
        tavn::RunEngineMain(objects, runtime, [&] { wyndale::RunGameMain(objects, runtime, runtime); });
    return ran ? 0 : 1;
}
