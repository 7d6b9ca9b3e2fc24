// The fixed amounts and small rules of the card table: points of a run, tower bonuses, the
// penalties by level, the end-of-round bonus rates and the screen rectangles of the 28 tableau
// cards. Randomness comes from the engine's generator, so a seeded game repeats exactly.
#pragma once

#include "base/RandomGenerator.h"
#include "game/cards/TableauLayout.h"

#include <cstdint>

namespace wyndale {

constexpr int kLevels = 5;                 // level 0 is the hardest, 4 the easiest
constexpr int kUnusedPosition = 51;        // the last deal position is never shown or turned
constexpr int kTowers = 3;                 // towers 0, 1 and 2, peaks at columns 0, 3 and 6
constexpr int kTicketTower = 1;            // the middle tower may win a golden ticket
constexpr uint32_t kPointsPerRunCard = 75;     // the n-th card of a run scores n x 75 ...
constexpr uint32_t kMostRunPoints = 1000;      // ... at most 1000
constexpr uint32_t kTowerBonusStep = 5000;     // first tower 5000, second 10000, third 15000
constexpr uint32_t kAllTowersBonus = 3 * kTowerBonusStep;
constexpr uint32_t kPointsPerTickLeft = 200;   // bonus of a cleared round per game-timer tick left
constexpr uint32_t kPointsPerCardLeft = 100;   // ... and per card left (waste card and stock)
constexpr int kMaxRecordRun = 26;              // a stored record run above this is reset

inline int Rank(int value) { return ((value % kRanks) + kRanks) % kRanks; }
inline bool IsHigher(int a, int b) { return Rank(a) > Rank(b); }  // plain comparison, no wrap

// Points of the current run's latest card.
uint32_t RunPoints(int currentRun);

// The penalties, always a multiple of 5: a touch on a card that cannot be played, and each
// playable card passed over by a stock turn. Level 0 is fixed; the others draw anew each time.
uint32_t WrongTouchPenalty(int level, tavn::RandomGenerator& random);
uint32_t StockTurnPenalty(int level, tavn::RandomGenerator& random);

// Cards remaining with the waste card at this deal position: the waste card and the stock.
constexpr int CardsLeft(int wasteIndex) { return kUnusedPosition - wasteIndex; }

struct TouchRect {
    int left, top, right, bottom;  // design-screen pixels, all four edges inside
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Where tableau position p is touched on the 800 by 600 design screen.
const TouchRect& TableauTouchRect(int position);

}  // namespace wyndale
