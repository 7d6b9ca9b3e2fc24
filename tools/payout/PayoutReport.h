// What an operator decides on, gathered over a run: realised payout against the stakes, games per
// level, rounds reached, prizes by ladder step, cashpot hits and the cashpot's value, golden
// tickets and the balances; written as an aligned table, CSV or JSON. Keeps a thinned series of
// the running payout and the balances for the chart.
#pragma once

#include "PayoutSimulator.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace wyndale::payout {

struct RunSample {
    uint64_t game = 0;          // games played so far
    double payoutPercent = 0;   // paid / staked x 100 so far
    float mainBalance = 0;
    float cashpotBalance = 0;
};

struct RunDescription {
    std::string player;         // the player's settings in words
    int32_t priceOfPlay = 100;
    float payoutPercentage = 30;
    uint32_t seed = 1;
};

class PayoutReport {
public:
    static constexpr int kRoundsShown = 12;  // rounds reached from here on share the last row

    PayoutReport(RunDescription description, uint64_t plannedGames);

    void Add(const GameRecord& game, float mainBalance, float cashpotBalance);

    uint64_t Games() const { return games_; }
    int64_t Staked() const { return staked_; }
    int64_t Paid() const { return paid_; }
    double PayoutPercent() const { return staked_ == 0 ? 0 : 100.0 * static_cast<double>(paid_) / static_cast<double>(staked_); }
    const std::vector<RunSample>& Samples() const { return samples_; }

    void WriteTable(std::ostream& out) const;
    void WriteCsv(std::ostream& out) const;
    void WriteJson(std::ostream& out) const;

private:
    struct Row {
        std::string section, key;  // what the figure is
        std::string value;         // as shown
    };
    std::vector<Row> Rows() const;

    RunDescription description_;
    uint64_t sampleEvery_;                               // games between chart samples
    uint64_t games_ = 0;
    int64_t staked_ = 0, paid_ = 0;                      // pence
    std::array<uint64_t, 5> levels_{};                   // games per level
    std::array<uint64_t, kRoundsShown + 1> rounds_{};    // games by rounds reached
    std::array<uint64_t, kLadderSteps> prizes_{};        // ladder prizes by step
    std::array<int64_t, kLadderSteps> prizeAmounts_{};
    uint64_t cashpotHits_ = 0;
    int64_t cashpotPaid_ = 0;
    uint64_t cashpotGames_ = 0;                          // games with a cashpot running
    uint64_t cashpotValueSum_ = 0;
    uint32_t cashpotLowest_ = 0, cashpotHighest_ = 0;
    int64_t tickets_ = 0;
    float mainBalance_ = 0, cashpotBalance_ = 0;
    std::vector<RunSample> samples_;
};

}  // namespace wyndale::payout
