/*
 * Accumulates each game's results into running totals and histograms, then turns them into one
 * list of section, figure and value rows that the table, CSV and JSON writers each format. Add
 * must be called once per game, after which it also stores a chart sample every sampleEvery_
 * games. Rows builds its text afresh on each call, so any writer shows the totals so far. Rows
 * keeps each section's rows together, which the table writer relies on when it prints a heading
 * only when the section changes.
 */
#include "PayoutReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <map>

namespace wyndale::payout {
namespace {

constexpr uint64_t kMostSamples = 2000;  // points of the chart's lines

// The precision is passed at run time through %.*f, e.g. Fixed(12.3456, 1) gives "12.3".
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Pence are split into whole pounds and two-digit pence on the magnitude, so the sign is printed
// once: -1505 gives "-15.05" and 7 gives "0.07".
std::string Pounds(int64_t pence) {
    const char* sign = pence < 0 ? "-" : "";
    const int64_t magnitude = pence < 0 ? -pence : pence;
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", sign, static_cast<long long>(magnitude / 100),
                  static_cast<long long>(magnitude % 100));
    return text;
}

std::string Share(uint64_t part, uint64_t whole) {
    // Three decimals, e.g. Share(1, 3) gives "33.333"; a zero whole gives "0" rather than dividing
    // by zero.
    return whole == 0 ? "0" : Fixed(100.0 * static_cast<double>(part) / static_cast<double>(whole), 3);
}

std::string JsonText(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Only double quotes and backslashes are escaped, by a preceding backslash.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Figures that are plain numbers stay numbers in JSON.
std::string JsonValue(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // strtod must consume the whole text, so "12.500" stays bare while "3 (25.000%)" stops at the
    // space and is quoted; empty text is quoted too.
    return !text.empty() && end == text.c_str() + text.size() ? text : JsonText(text);
}

}  // namespace

// Thins the chart series to about kMostSamples points: 1,000,000 planned games gives a sample
// every 500 games, while under 2000 planned gives 0, raised to 1 so every game is sampled and the
// modulo in Add never divides by zero.
PayoutReport::PayoutReport(RunDescription description, uint64_t plannedGames)
    : description_(std::move(description)), sampleEvery_(std::max<uint64_t>(1, plannedGames / kMostSamples)) {}

void PayoutReport::Add(const GameRecord& game, float mainBalance, float cashpotBalance) {
    ++games_;
    staked_ += description_.priceOfPlay;
    paid_ += game.paid;
    // Levels outside 0 to 4 are counted in the nearer end of the five buckets.
    ++levels_[static_cast<size_t>(std::clamp(game.level, 0, 4))];
    // Rounds beyond kRoundsShown share the last bucket, which Rows labels "12 or more".
    ++rounds_[static_cast<size_t>(std::clamp(game.rounds, 0, kRoundsShown))];
    if (game.prizeStep >= 0) {
        // A step beyond the ladder counts under its top step; a prizeStep of -1 means no ladder
        // prize and skips this.
        const size_t step = static_cast<size_t>(std::min(game.prizeStep, kLadderSteps - 1));
        ++prizes_[step];
        prizeAmounts_[step] += game.paid;
    }
    if (game.cashpotHit) {
        ++cashpotHits_;
        cashpotPaid_ += game.paid;
    }
    if (game.cashpotValue != 0) {
        // The first game with a cashpot sets the lowest outright; otherwise the initial 0 would
        // always win the min.
        cashpotLowest_ = cashpotGames_ == 0 ? game.cashpotValue : std::min(cashpotLowest_, game.cashpotValue);
        cashpotHighest_ = std::max(cashpotHighest_, game.cashpotValue);
        cashpotValueSum_ += game.cashpotValue;
        ++cashpotGames_;
    }
    tickets_ += game.tickets;
    mainBalance_ = mainBalance;
    cashpotBalance_ = cashpotBalance;
    // Sampled after the totals are updated, so the sample's payout includes this game.
    if (games_ % sampleEvery_ == 0) samples_.push_back({games_, PayoutPercent(), mainBalance, cashpotBalance});
}

std::vector<PayoutReport::Row> PayoutReport::Rows() const {
    std::vector<Row> rows = {
        {"run", "player", description_.player},
        {"run", "price of play (p)", std::to_string(description_.priceOfPlay)},
        {"run", "configured payout (%)", Fixed(description_.payoutPercentage, 1)},
        {"run", "seed", std::to_string(description_.seed)},
        {"money", "games", std::to_string(games_)},
        {"money", "staked (GBP)", Pounds(staked_)},
        {"money", "paid (GBP)", Pounds(paid_)},
        {"money", "realised payout (%)", Fixed(PayoutPercent(), 3)},
        {"money", "final Main balance (p)", Fixed(mainBalance_, 0)},
        {"money", "final Cashpot balance (p)", Fixed(cashpotBalance_, 0)},
    };
    for (size_t level = 0; level < levels_.size(); ++level) {
        rows.push_back({"games per level", "level " + std::to_string(level), std::to_string(levels_[level]) + " (" + Share(levels_[level], games_) + "%)"});
    }
    // Starts at 1, so games with no rounds get no row; empty buckets are skipped as well.
    for (size_t round = 1; round < rounds_.size(); ++round) {
        if (rounds_[round] == 0) continue;
        const std::string key = std::to_string(round) + (round == kRoundsShown ? " or more" : "");
        rows.push_back({"rounds reached", key, std::to_string(rounds_[round]) + " (" + Share(rounds_[round], games_) + "%)"});
    }
    for (size_t step = 0; step < prizes_.size(); ++step) {
        if (prizes_[step] == 0) continue;
        // Each row gives the step's prize at this run's price, games per hit (10,000 games and 40
        // hits give "1 in 250.0 games") and the total paid at that step.
        rows.push_back({"prizes by ladder step", "step " + std::to_string(step) + " (" + Pounds(PrizeForStep(static_cast<int>(step), description_.priceOfPlay)) + ")",
                        std::to_string(prizes_[step]) + " (1 in " + Fixed(static_cast<double>(games_) / static_cast<double>(prizes_[step]), 1) + " games, " +
                            Pounds(prizeAmounts_[step]) + ")"});
    }
    rows.push_back({"cashpot", "hits", std::to_string(cashpotHits_)});
    rows.push_back({"cashpot", "paid (GBP)", Pounds(cashpotPaid_)});
    rows.push_back({"cashpot", "games with a cashpot (%)", Share(cashpotGames_, games_)});
    rows.push_back({"cashpot", "value lowest", std::to_string(cashpotLowest_)});
    rows.push_back({"cashpot", "value mean", cashpotGames_ == 0 ? "0" : Fixed(static_cast<double>(cashpotValueSum_) / static_cast<double>(cashpotGames_), 0)});
    rows.push_back({"cashpot", "value highest", std::to_string(cashpotHighest_)});
    rows.push_back({"golden tickets", "paid", std::to_string(tickets_)});
    return rows;
}

void PayoutReport::WriteTable(std::ostream& out) const {
    const std::vector<Row> rows = Rows();
    size_t width = 0;
    // Keys are padded to the longest key across all sections, so values line up in one column.
    for (const Row& row : rows) width = std::max(width, row.key.size());
    std::string section;
    for (const Row& row : rows) {
        if (row.section != section) {
            section = row.section;
            out << '\n' << section << '\n';
        }
        out << "  " << std::left << std::setw(static_cast<int>(width)) << row.key << "  " << row.value << '\n';
    }
}

void PayoutReport::WriteCsv(std::ostream& out) const {
    out << "section,figure,value\n";
    for (const Row& row : Rows()) {
        const bool quote = row.value.find(',') != std::string::npos || row.key.find(',') != std::string::npos;
        const auto field = [quote](const std::string& text) { return quote ? "\"" + text + "\"" : text; };
        out << row.section << ',' << field(row.key) << ',' << field(row.value) << '\n';
    }
}

void PayoutReport::WriteJson(std::ostream& out) const {
    // A std::map would order sections by name, so order keeps them as first seen; the Row pointers
    // stay valid because rows is not changed after this loop.
    std::map<std::string, std::vector<const Row*>> sections;
    std::vector<std::string> order;
    const std::vector<Row> rows = Rows();
    for (const Row& row : rows) {
        if (sections[row.section].empty()) order.push_back(row.section);
        sections[row.section].push_back(&row);
    }
    out << "{";
    for (size_t s = 0; s < order.size(); ++s) {
        out << (s ? ",\n " : "\n ") << JsonText(order[s]) << ": {";
        const auto& entries = sections[order[s]];
        for (size_t e = 0; e < entries.size(); ++e) {
            out << (e ? ", " : "") << JsonText(entries[e]->key) << ": " << JsonValue(entries[e]->value);
        }
        out << "}";
    }
    out << "\n}\n";
}

}  // namespace wyndale::payout
