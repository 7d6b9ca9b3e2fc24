// The screens the session runs on the terminal: the scene built once, the front-end between games
// and the game screen. For trying the game there is a second way through: one game at once,
// without the front-end, charged like any other.
#pragma once

#include "game/GameScreens.h"
#include "game/frontend/FrontEnd.h"
#include "game/gamescreen/GameScreen.h"

#include <cstdint>

namespace wyndale {

struct GameScene;
class GameRecall;
class MoneyRules;

enum class SessionMode {
    Terminal,  // the front-end decides when a game is played and when to leave
    OneGame,   // one game is played at once, then the session ends
};

class WyndaleScreens final : public GameScreens {
public:
    WyndaleScreens(GameScene& scene, MoneyRules& money, GameRecall& recall, SessionMode mode);

    void PrepareGameStart() override { game_.PrepareGameStart(); }
    int GameLevel() const override { return game_.GameLevel(); }
    bool InitialiseGameScene() override;
    bool RunFrontEnd() override;
    void PrepareCashpot() override { game_.PrepareCashpot(); }
    void PlayGame() override { lastScore_ = game_.PlayGame(); }
    void ReleaseGameObjects() override;

private:
    // The one game's stake; on a terminal without a host the price is first put on the credit,
    // as a touch on the credit display would.
    bool TakeStakeForOneGame();

    GameScene& scene_;
    MoneyRules& money_;
    GameScreen game_;
    FrontEnd frontEnd_;
    SessionMode mode_;
    bool oneGameTaken_ = false;  // the one game has been paid for
    uint32_t lastScore_ = 0;     // the last game's score, booked by the front-end
};

}  // namespace wyndale
