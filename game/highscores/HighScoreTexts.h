// The high-score table's texts: the title and, for each of the ten rows, the name, the score and
// the date, printed from the table and laid out (the highlighted row, if any, stands out).
#pragma once

namespace wyndale {

struct GameScene;

// Prints the table's rows into the "HighscoreText" group's items; highlightRow -1: none.
void RenderHighScoreTexts(GameScene& scene, int highlightRow);

}  // namespace wyndale
