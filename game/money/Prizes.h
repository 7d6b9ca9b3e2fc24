// The prize ladder, the price factor and the round targets: plain amounts and draws, in pence and
// points.
#pragma once

#include "base/RandomGenerator.h"

#include <cstdint>

namespace wyndale {

constexpr int32_t kStandardPrice = 100;   // pence; other prices scale every amount
constexpr int32_t kReducedPrice = 50;     // the one other price the terminal offers
constexpr int32_t kTopPrize = 2500;       // pence; a ladder prize this large is paid at once
constexpr int kLadderSteps = 20;          // steps 0..19; later steps pay the last amount

// Price / 100, exactly 1 at the standard price.
float PriceFactor(int32_t priceOfPlay);
// Amount x price factor, truncated toward zero.
int32_t ScaledAmount(int32_t amount, int32_t priceOfPlay);
// The ladder prize of a step at this price; 0 for a negative step.
int32_t PrizeForStep(int step, int32_t priceOfPlay);
// A passed round's prize is paid without an offer when it reaches the top prize.
inline bool PaidAtOnce(int32_t prize) { return prize >= kTopPrize; }

// The target of a round: the score plus a level's increment, in multiples of 5. The first-round
// row applies before any round was dealt.
uint32_t NextTarget(int level, uint32_t score, bool firstRound, tavn::RandomGenerator& random);

}  // namespace wyndale
