// What the session runs: the game scene, the front-end, one game and the preparation around it.
#pragma once

namespace wyndale {

class GameScreens {
public:
    virtual ~GameScreens() = default;
    virtual void PrepareGameStart() = 0;       // resets the run's game state and picks the game level
    virtual int GameLevel() const = 0;         // level index (0..4) of the last preparation
    virtual bool InitialiseGameScene() = 0;    // builds the scene; false when it cannot
    virtual bool RunFrontEnd() = 0;            // true: a game is to be played; false: leave
    virtual void PrepareCashpot() = 0;         // readies the cashpot for the coming game
    virtual void PlayGame() = 0;               // plays one game to its end
    virtual void ReleaseGameObjects() = 0;     // empties the lists of objects built during play
};

}  // namespace wyndale
