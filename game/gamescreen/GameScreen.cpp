#include "game/gamescreen/GameScreen.h"

#include "app/ProcessObjects.h"
#include "core/ScreenFrames.h"
#include "game/cards/ArchiveDeckSource.h"
#include "game/gamescreen/GameFlow.h"
#include "game/gamescreen/SceneGameView.h"
#include "game/gamescreen/ScreenMoneyHost.h"
#include "game/highscores/HighScoreScreens.h"
#include "game/scene/GameScene.h"

namespace wyndale {
namespace {

constexpr const char* kModule = "PlayGame";

MoneyBooks BooksOf(tavn::ProcessObjects& objects) {
    return {objects.gameSettings, objects.journal, objects.services.Saved(), objects.services.Variables(),
            objects.services.Generator()};
}

// The touch pressed in this frame, in design pixels.
GameFlow::Touch TouchOf(tavn::ProcessObjects& objects) {
    const tavn::ButtonState& left = objects.input.left;
    const tavn::DesignScaling& scaling = objects.environment.Scaling();
    return {left.pressed, static_cast<int>(static_cast<float>(left.pressX) * scaling.toDesignX),
            static_cast<int>(static_cast<float>(left.pressY) * scaling.toDesignY)};
}

}  // namespace

struct GameScreen::Parts {
    Parts(GameScene& gameScene, GameRecall& recall)
        : scene(gameScene),
          objects(gameScene.objects),
          host(gameScene),
          money(BooksOf(objects), host, objects.settings.Lookup("PriceOfPlay", tavn::SettingsStore::Kind::Text)),
          decks(kDeckArchive, objects.archive.password),
          dealer(decks, objects.services.Generator(),
                 [this](const std::string& message) { objects.services.ReportError(kModule, "%s", message.c_str()); }),
          table(objects.services.Generator()),
          flow(money, table, dealer, objects.journal),
          view(gameScene),
          game({flow, table, dealer, money, view, recall, objects.highScores, objects.services.Saved(), objects.services.Clock(),
                objects.services.Generator(), [this] { objects.environment.FlushInput(); }}) {
        table.SetEvents(&game);
    }

    GameScene& scene;
    tavn::ProcessObjects& objects;
    ScreenMoneyHost host;      // the bank, the saves and the cashpot texts
    MoneyRules money;
    ArchiveDeckSource decks;   // "data5.fsp"
    Dealer dealer;
    CardTable table;
    RoundFlow flow;
    SceneGameView view;
    GameFlow game;
};

GameScreen::GameScreen(GameScene& scene, GameRecall& recall) : parts_(std::make_unique<Parts>(scene, recall)) {}

GameScreen::~GameScreen() = default;

void GameScreen::PrepareGameStart() { parts_->game.PrepareGameStart(); }

int GameScreen::GameLevel() const { return parts_->flow.Level(); }

void GameScreen::PrepareCashpot() { parts_->money.PrepareCashpot(); }

MoneyRules& GameScreen::Money() { return parts_->money; }

uint32_t GameScreen::PlayGame() {
    Parts& parts = *parts_;
    parts.game.PrepareGameStart();
    parts.game.StartGame();
    tavn::RunScreenFrames(parts.objects.environment, [&parts] { return parts.game.Step(TouchOf(parts.objects)); });
    parts.view.LeaveGame();
    const uint32_t score = parts.game.Score();
    const int rank = parts.game.HighScoreRank();
    if (rank != -1) {
        EnterHighScore(parts.scene, score);
        ShowHighScores(parts.scene, rank, true, false, true, true);
        parts.scene.gameEndedThroughHighScores = true;
    }
    return score;
}

void ReleaseGameObjects(tavn::ProcessObjects& objects) {
    objects.animatedImages.ReleaseAll();
    objects.animatedNodes.ReleaseAll();
}

}  // namespace wyndale
