// The pieces of the game screen put together on the scene and the game's money rules: the deck
// archive and the dealer, the card table, the round flow, the scene view and the
// game's sequence, with the card table's events going to the sequence.
#pragma once

#include "game/cards/ArchiveDeckSource.h"
#include "game/gamescreen/GameFlow.h"
#include "game/gamescreen/SceneGameView.h"

namespace wyndale {

struct GameParts {
    GameParts(GameScene& scene, MoneyRules& money, GameRecall& recall);
    GameParts(const GameParts&) = delete;
    GameParts& operator=(const GameParts&) = delete;

    // The touch pressed in this frame, in design pixels.
    GameFlow::Touch FrameTouch() const;

    GameScene& scene;
    tavn::ProcessObjects& objects;
    MoneyRules& money;         // shared with the front-end
    ArchiveDeckSource decks;   // "data5.fsp"
    Dealer dealer;
    CardTable table;
    RoundFlow flow;
    SceneGameView view;
    GameFlow game;
};

}  // namespace wyndale
