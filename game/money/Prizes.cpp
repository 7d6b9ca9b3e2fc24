/*
 * Turns the price of play into a factor that scales the prize ladder, and draws each round's score
 * target from a per-level table.
 */
#include "game/money/Prizes.h"

#include "game/cards/CardRules.h"

#include <algorithm>
#include <array>

namespace wyndale {
namespace {

// Pence at the standard price; step 0 pays 200, or 100 at price 50, and at price 100 only step 19
// reaches the 2500 paid at once.
constexpr std::array<int32_t, kLadderSteps> kLadder = {200,  400,  600,  800,  1000, 1100, 1200,
                                                       1300, 1400, 1500, 1600, 1700, 1800, 1900,
                                                       2000, 2100, 2200, 2300, 2400, 2500};

struct TargetDraw {
    uint32_t base;   // smallest increment
    uint32_t range;  // width of the draw
};

// By level: the first round's increment and the later rounds'.
constexpr std::array<TargetDraw, kLevels> kFirstRound = {{{25000, 15000}, {27000, 10000}, {25000, 5000}, {22000, 8000}, {20000, 7000}}};
constexpr std::array<TargetDraw, kLevels> kLaterRounds = {{{40000, 10000}, {38000, 7000}, {28000, 7000}, {25000, 9000}, {22000, 8000}}};

}  // namespace

float PriceFactor(int32_t priceOfPlay) { return static_cast<float>(priceOfPlay) / 100.0f; }

int32_t ScaledAmount(int32_t amount, int32_t priceOfPlay) {
    return static_cast<int32_t>(static_cast<float>(amount) * PriceFactor(priceOfPlay));
}

int32_t PrizeForStep(int step, int32_t priceOfPlay) {
    if (step < 0) return 0;
    return ScaledAmount(kLadder[static_cast<size_t>(std::min(step, kLadderSteps - 1))], priceOfPlay);
}

uint32_t NextTarget(int level, uint32_t score, bool firstRound, tavn::RandomGenerator& random) {
    const auto& table = firstRound ? kFirstRound : kLaterRounds;
    const TargetDraw& draw = table[static_cast<size_t>(std::clamp(level, 0, kLevels - 1))];
    // The increment is rounded down to a multiple of 5: level 0's first round with a draw of 3
    // gives score + 25,003, which becomes score + 25,000.
    return score + (draw.base + random.Next(draw.range)) / 5 * 5;
}

}  // namespace wyndale
