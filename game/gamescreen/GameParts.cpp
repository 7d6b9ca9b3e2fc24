/*
 * Builds the game screen's pieces in member order, most of them from pieces built before them: the
 * deck source, a dealer that reports errors under the module name, the table, the round flow, the
 * view and the sequence. The table's events then go to the sequence. FrameTouch scales the left
 * button's press into design pixels.
 */
#include "game/gamescreen/GameParts.h"

#include "app/ProcessObjects.h"

namespace wyndale {
namespace {

constexpr const char* kModule = "PlayGame";

}  // namespace

GameParts::GameParts(GameScene& gameScene, MoneyRules& gameMoney, GameRecall& recall)
    : scene(gameScene),
      objects(gameScene.objects),
      money(gameMoney),
      decks(kDeckArchive, objects.config.archivePassword),
      dealer(decks, objects.services.Generator(),
             [this](const std::string& message) { objects.services.ReportError(kModule, "%s", message.c_str()); }),
      table(objects.services.Generator()),
      flow(money, table, dealer, objects.journal),
      view(gameScene),
      game({flow, table, dealer, money, view, recall, objects.highScores, objects.services.Saved(), objects.services.Clock(),
            objects.services.Generator(), [this] { objects.environment.FlushInput(); }}) {
    // SetEvents comes last because the table is built before game.
    table.SetEvents(&game);
}

GameFlow::Touch GameParts::FrameTouch() const {
    const tavn::ButtonState& left = objects.input.left;
    const tavn::DesignScaling& scaling = objects.environment.Scaling();
    // For example, a press at x 960 with toDesignX 0.5 gives 480, and the cast truncates any
    // fraction.
    return {left.pressed, static_cast<int>(static_cast<float>(left.pressX) * scaling.toDesignX),
            static_cast<int>(static_cast<float>(left.pressY) * scaling.toDesignY)};
}

}  // namespace wyndale
