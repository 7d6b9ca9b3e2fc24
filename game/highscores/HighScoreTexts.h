// The high-score table's texts: the title and, for each of the ten rows, the name, the score and
// the date, printed from the table and laid out (the highlighted row, if any, stands out).
#pragma once

namespace wyndale {

struct GameScene;

constexpr const char* kHighScoreTextGroup = "HighscoreText";  // the item group of every table text
constexpr const char* kHighScoreTitleItem = "HighScore Title";
constexpr const char* kHighScoreNameItem = "HighScore Name";
constexpr const char* kHighScoreScoreItem = "HighScore Score";
constexpr const char* kHighScoreDateItem = "HighScore Date";
constexpr int kHighScoreRows = 10;
constexpr int kNoHighlightedRow = -1;
constexpr float kHighlightBlinkSeconds = 0.175f;  // the highlighted row's name blinks at this interval

// Prints the table's rows into the "HighscoreText" group's items, then lays them out as
// LayOutHighScoreTexts does; highlightRow -1: none.
void RenderHighScoreTexts(GameScene& scene, int highlightRow);

// Puts the title and the rows, as last printed, into the current display layer (and no other) at
// their places, with the highlighted row's name blinking; shows and hides nothing.
void LayOutHighScoreTexts(GameScene& scene, int highlightRow);

}  // namespace wyndale
