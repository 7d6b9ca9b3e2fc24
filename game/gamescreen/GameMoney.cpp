/*
 * Builds the shared money rules from the process objects' settings, journal, saves, variables and
 * generator, with the scene's host. While this object lives, a cashpot reset in the game settings
 * restarts the rules' cashpot.
 */
#include "game/gamescreen/GameMoney.h"

#include "app/ProcessObjects.h"
#include "game/GameSettingsDefinition.h"
#include "game/scene/GameScene.h"

namespace wyndale {
namespace {

MoneyBooks BooksOf(tavn::ProcessObjects& objects) {
    return {objects.gameSettings, objects.journal, objects.services.Saved(), objects.services.Variables(),
            objects.services.Generator()};
}

}  // namespace

GameMoney::GameMoney(GameScene& scene)
    : settings(scene.objects.gameSettings),
      host(scene),
      rules(BooksOf(scene.objects), host, scene.objects.settings.Lookup(kPriceOfPlaySetting, tavn::SettingsStore::Kind::Text)) {
    settings.BindResetAction(kCashpotVariable, [this](const std::string&) { rules.RestartCashpot(); });
}

// An empty action replaces the lambda that holds this before the object goes.
GameMoney::~GameMoney() { settings.BindResetAction(kCashpotVariable, {}); }

}  // namespace wyndale
