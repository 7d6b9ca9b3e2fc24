/*
 * Runs whole games through the GameParts bundle, which holds the rules, money, recall, view and
 * sequence together. PlayGame prepares and starts a game and runs screen frames, each feeding the
 * frame's touch to the game's Step. It then leaves the game view, reads the score and rank, and
 * runs the high-score screens only for a ranked score.
 */
#include "game/gamescreen/GameScreen.h"

#include "app/ProcessObjects.h"
#include "core/ScreenFrames.h"
#include "game/gamescreen/GameParts.h"
#include "game/highscores/HighScoreScreens.h"

namespace wyndale {

GameScreen::GameScreen(GameScene& scene, MoneyRules& money, GameRecall& recall)
    : parts_(std::make_unique<GameParts>(scene, money, recall)) {}

GameScreen::~GameScreen() = default;

void GameScreen::PrepareGameStart() { parts_->game.PrepareGameStart(); }

int GameScreen::GameLevel() const { return parts_->flow.Level(); }

void GameScreen::PrepareCashpot() { parts_->money.PrepareCashpot(); }

uint32_t GameScreen::PlayGame() {
    GameParts& parts = *parts_;
    // Preparation repeats here, so a game does not depend on the session having called
    // PrepareGameStart just before.
    parts.game.PrepareGameStart();
    parts.game.StartGame();
    tavn::RunScreenFrames(parts.objects.environment, [&parts] { return parts.game.Step(parts.FrameTouch()); });
    parts.view.LeaveGame();
    const uint32_t score = parts.game.Score();
    const int rank = parts.game.HighScoreRank();
    // A rank of -1 means no high-score place; only a ranked score leads to entry, the table and
    // the scene flag.
    if (rank != -1) {
        EnterHighScore(parts.scene, score);
        ShowHighScores(parts.scene, rank, true, false, true, true);
        parts.scene.gameEndedThroughHighScores = true;
    }
    return score;
}

}  // namespace wyndale
