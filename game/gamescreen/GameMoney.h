// The game's money rules with the screen's host, shared by the front-end and the game screen. They
// are made with the scene, before the terminal's files load: the game settings file restarts the
// cashpot through them when it finds no balances.
#pragma once

#include "game/gamescreen/ScreenMoneyHost.h"
#include "game/money/MoneyRules.h"

namespace wyndale {

struct GameScene;

struct GameMoney {
    explicit GameMoney(GameScene& scene);  // binds the cashpot restart to the "Cashpot" balance
    ~GameMoney();                          // and unbinds it
    GameMoney(const GameMoney&) = delete;
    GameMoney& operator=(const GameMoney&) = delete;

    tavn::GameSettingsFile& settings;  // where the restart is bound
    ScreenMoneyHost host;              // the bank, the saves and the cashpot texts
    MoneyRules rules;
};

}  // namespace wyndale
