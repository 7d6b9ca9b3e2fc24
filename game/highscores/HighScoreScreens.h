// The high-score screens: name entry on the drum keys after a qualifying game, and the table
// with an optional highlighted row.
#pragma once

#include <cstdint>

namespace wyndale {

struct GameScene;

// Lets the player enter a name for the score; the table row where it was stored, or -1.
int EnterHighScore(GameScene& scene, uint32_t score);

// highlightRow -1: none. renderTexts: print the table's rows into the texts first;
// waitForTouch: false only for the layout done once at scene initialisation.
void ShowHighScores(GameScene& scene, int highlightRow, bool tiltUp, bool moveBack, bool waitForTouch, bool renderTexts);

}  // namespace wyndale
