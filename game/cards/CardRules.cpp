/*
 * Holds the card table's fixed tables and works out run points and level penalties from them. A
 * level outside the tables is clamped to the nearest row, and each penalty draw uses the caller's
 * generator.
 */
#include "game/cards/CardRules.h"

#include <algorithm>
#include <array>

namespace wyndale {
namespace {

// The tableau cards' touch rectangles by position; later positions lie on top of earlier ones.
constexpr std::array<TouchRect, kTableauCards> kTouchRects = {{
    {139, 140, 212, 243}, {363, 140, 436, 243}, {587, 140, 660, 243},  // peaks
    {98, 200, 171, 303},  {175, 200, 248, 303}, {325, 200, 398, 303}, {401, 200, 474, 303},
    {552, 200, 626, 303}, {627, 200, 700, 303},
    {57, 260, 130, 363},  {133, 260, 206, 363}, {211, 260, 284, 363}, {286, 260, 359, 363},
    {363, 260, 426, 363}, {439, 260, 512, 363}, {516, 260, 589, 363}, {591, 260, 664, 363},
    {668, 260, 741, 363},
    {16, 321, 89, 424},   {93, 321, 166, 424},  {170, 321, 243, 424}, {246, 321, 319, 424},
    {324, 321, 397, 424}, {401, 321, 474, 424}, {478, 321, 551, 424}, {555, 321, 628, 424},
    {633, 321, 706, 424}, {710, 321, 784, 424},
}};

struct PenaltyRange {
    uint32_t base;   // lowest draw
    uint32_t range;  // width of the draw; 0: always the base
};

// Wrong touch and stock turn by level.
constexpr std::array<PenaltyRange, kLevels> kWrongTouch = {{{500, 0}, {125, 100}, {75, 100}, {75, 100}, {75, 100}}};
constexpr std::array<PenaltyRange, kLevels> kStockTurn = {{{375, 0}, {75, 100}, {25, 100}, {25, 100}, {25, 100}}};

uint32_t DrawPenalty(const PenaltyRange& penalty, tavn::RandomGenerator& random) {
    // A fixed penalty returns without drawing, so at level 0 the generator's sequence is left
    // untouched.
    if (penalty.range == 0) return penalty.base;
    // The base is added before rounding down to a multiple of 5. A draw of 37 for level 1's wrong
    // touch (base 125) gives 162, which becomes 160.
    return (random.Next(penalty.range) + penalty.base) / 5 * 5;
}

int LevelIndex(int level) { return std::clamp(level, 0, kLevels - 1); }

}  // namespace

uint32_t RunPoints(int currentRun) {
    // A negative run counts as 0. Run 13 scores 975, and run 14 would score 1050 but is capped to
    // 1000.
    return std::min(static_cast<uint32_t>(std::max(currentRun, 0)) * kPointsPerRunCard, kMostRunPoints);
}

uint32_t WrongTouchPenalty(int level, tavn::RandomGenerator& random) {
    return DrawPenalty(kWrongTouch[LevelIndex(level)], random);
}

uint32_t StockTurnPenalty(int level, tavn::RandomGenerator& random) {
    return DrawPenalty(kStockTurn[LevelIndex(level)], random);
}

// std::array::at throws std::out_of_range for a position outside 0..27 rather than reading past
// the table.
const TouchRect& TableauTouchRect(int position) { return kTouchRects.at(static_cast<size_t>(position)); }

}  // namespace wyndale
