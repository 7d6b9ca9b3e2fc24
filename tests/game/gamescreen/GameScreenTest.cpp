// One whole game through PlayGame on the real scene, left alone by the player: each deal is taken
// by itself, both rounds run out of time, "TRY AGAIN" comes once and "GAME OVER" ends the game;
// without a high score the camera flies back and PlayGame returns. The journal and the recall
// record say the same.
#include "game/gamescreen/GameMoney.h"
#include "game/gamescreen/GameScreen.h"

#include "game/gamescreen/WindowedGameRig.h"
#include "game/recall/GameRecall.h"
#include "game/recall/RecallReader.h"

#include <gtest/gtest.h>

namespace wyndale {
namespace {

class GameScreenTest : public test::WindowedGameTest {};

TEST_F(GameScreenTest, UntouchedGameTimesOutTwiceAndEndsWithoutAHighScore) {
    for (int place = 0; place < 10; ++place) objects->highScores.Add("BEST", 1'000'000, 100);
    const std::string recallFolder = objects->services.VariableFolder();
    GameRecall recall(recallFolder);
    const int layerBefore = objects->environment.Tables().CurrentLayer();
    uint32_t score = 1;
    {
        GameMoney money(*scene);
        GameScreen screen(*scene, money.rules, recall);
        score = screen.PlayGame();
    }
    EXPECT_EQ(score, 0U);
    EXPECT_FALSE(scene->gameEndedThroughHighScores);
    EXPECT_EQ(objects->journal.Read("Timed Out")->at(0).value, 2);
    EXPECT_EQ(objects->journal.Read("Round Achieved")->at(0).value, 2);
    EXPECT_EQ(objects->environment.Tables().CurrentLayer(), layerBefore);

    std::string error;
    const std::optional<RecallReading> reading = ReadGameRecall(recallFolder, 1, &error);
    ASSERT_TRUE(reading) << error;
    ASSERT_EQ(reading->games.size(), 1U);
    const RecalledGame& game = reading->games[0];
    EXPECT_TRUE(game.ended);
    EXPECT_EQ(game.rounds, 2);
    ASSERT_EQ(game.deals.size(), 2U);
    for (const RecalledDeal& deal : game.deals) {
        EXPECT_TRUE(deal.cardsRead);
        EXPECT_EQ(deal.accepted, std::optional<bool>(true));
        EXPECT_FALSE(deal.bestLine.empty());
    }
    EXPECT_EQ(game.paid, 0);
}

}  // namespace
}  // namespace wyndale
