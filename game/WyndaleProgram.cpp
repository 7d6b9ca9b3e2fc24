#include "game/WyndaleProgram.h"

#include "app/EngineMain.h"
#include "app/ProcessObjects.h"
#include "game/GameMain.h"
#include "game/GameSettingsDefinition.h"
#include "game/gamescreen/GameMoney.h"
#include "game/recall/GameRecall.h"
#include "game/scene/GameScene.h"
#include "sys/SharedLibrary.h"

#include <set>
#include <string>
#include <string_view>

namespace wyndale {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // the run could not start: no platform

constexpr const char* kUsage =
    "usage: wyndale [--one-game]\n"
    "Runs the Wyndale terminal: the camp-fire front-end, games paid from the credit, prizes paid\n"
    "to the bank through the host platform, and the terminal's accounts.\n"
    "  --one-game  for trying the game: plays one game at once, without the front-end, and ends.\n"
    "              The game charges the price of play like any game; on a terminal without a\n"
    "              host the price is first put on the credit, as a touch on the credit display\n"
    "              does there.\n"
    "  --help      print this help\n";

}  // namespace

std::optional<ProgramOptions> ParseProgramOptions(int argc, const char* const* argv) {
    ProgramOptions options;
    for (int index = 1; index < argc; ++index) {
        const std::string_view option = argv[index];
        if (option == "--one-game") options.mode = SessionMode::OneGame;
        else if (option == "--help") options.help = true;
        else return std::nullopt;
    }
    return options;
}

const char* ProgramUsage() { return kUsage; }

int RunWyndale(const ProgramOptions& options) {
    const std::set<std::string> modulesAtStart = tavn::sys::LoadedModules();
    tavn::ProcessObjects objects(tavn::ProcessConfig::FromTerminalBuild(MakeGameSettingsDefinition({})));
    // The scene and the money rules outlive the session: the game settings file may restart the
    // cashpot as it loads, before any screen runs.
    GameScene scene(objects);
    GameMoney money(scene);

    const bool ran = tavn::RunEngineMain(objects, objects.environment, [&] {
        GameRecall recall(objects.services.VariableFolder(), [&objects](const std::string& message) {
            objects.services.ReportError("GameRecall", "%s", message.c_str());
        });
        WyndaleScreens screens(scene, money.rules, recall, options.mode);
        RunGameMain(objects, objects.environment, screens);
        // The display and sound drivers the run loaded stay until the process ends: unloaded
        // with the window, what they keep would be reported at exit from modules with no name,
        // which no leak suppression can tell from the program's own.
        tavn::sys::KeepModulesLoadedSince(modulesAtStart);
    });
    return ran ? kExitSuccess : kExitFailure;
}

}  // namespace wyndale
