// The pieces of the game screen put together on the scene: the money rules with the screen's
// host, the deck archive and the dealer, the card table, the round flow, the scene view and the
// game's sequence, with the card table's events going to the sequence.
#pragma once

#include "game/cards/ArchiveDeckSource.h"
#include "game/gamescreen/GameFlow.h"
#include "game/gamescreen/SceneGameView.h"
#include "game/gamescreen/ScreenMoneyHost.h"

namespace wyndale {

struct GameParts {
    GameParts(GameScene& scene, GameRecall& recall);
    GameParts(const GameParts&) = delete;
    GameParts& operator=(const GameParts&) = delete;

    // The touch pressed in this frame, in design pixels.
    GameFlow::Touch FrameTouch() const;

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

}  // namespace wyndale
