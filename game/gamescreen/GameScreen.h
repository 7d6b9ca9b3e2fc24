// The game screen: one whole game per PlayGame, from the first deal to the end-of-game screens,
// sequencing the round flow's decisions and showing each event. The preparation the session
// runs around a game (level, cashpot) is here too, since the same money rules serve both.
#pragma once

#include <cstdint>
#include <memory>

namespace tavn { struct ProcessObjects; }

namespace wyndale {

struct GameParts;
struct GameScene;
class GameRecall;
class MoneyRules;

class GameScreen {
public:
    GameScreen(GameScene& scene, MoneyRules& money, GameRecall& recall);
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    void PrepareGameStart();      // resets the run's game state and picks the game's level
    int GameLevel() const;        // level (0..4) of the last preparation
    void PrepareCashpot();        // readies the cashpot for the coming game
    uint32_t PlayGame();          // plays one game to its end; the final score

private:
    std::unique_ptr<GameParts> parts_;  // the rules, the deals, the view and the sequence of the game
};

// Empties the lists of animated items and nodes made during play.
void ReleaseGameObjects(tavn::ProcessObjects& objects);

}  // namespace wyndale
