/*
 * Gives the simulated player its presets, touch timing from a normal spread around the mean, and
 * touch choice in fixed priority: a wrong touch, then a slip, then the deal's line, then the
 * skill's own rule. The player owns a random engine apart from the game's generator, so its draws
 * never shift the game's. ParseMoveLine turns a deal's notes line into the moves a line-following
 * player uses.
 */
#include "PlayerModel.h"

#include <algorithm>
#include <bit>
#include <charconv>

namespace wyndale::payout {
namespace {

constexpr double kFastestTouch = 0.15;  // seconds; no hand is quicker
constexpr int kLookAhead = 150;         // positions the greedy player looks at per touch

Touch CardTouch(int position) { return {Touch::Kind::Card, position}; }
Touch StockTouch() { return {Touch::Kind::Stock, -1}; }

}  // namespace

bool PresetPlayer(const std::string& name, PlayerSettings& settings) {
    if (name == "expert") {
        // Fields in declaration order: name, touch seconds, spread, skill, slip, wrong touch,
        // collect policy, smallest prize taken.
        settings = {"expert", 0.8, 0.2, Skill::Optimal, 0.0, 0.0, CollectPolicy::AtPrize, 1000};
    } else if (name == "regular") {
        settings = {"regular", 1.2, 0.3, Skill::Greedy, 0.05, 0.02, CollectPolicy::AtPrize, 600};
    } else if (name == "novice") {
        settings = {"novice", 2.0, 0.4, Skill::Random, 0.0, 0.08, CollectPolicy::First, 0};
    } else {
        return false;
    }
    return true;
}

bool ParseSkill(const std::string& text, Skill& skill) {
    for (const Skill s : {Skill::Optimal, Skill::Greedy, Skill::Random}) {
        if (text == SkillName(s)) {
            skill = s;
            return true;
        }
    }
    return false;
}

const char* SkillName(Skill skill) {
    switch (skill) {
        case Skill::Optimal: return "optimal";
        case Skill::Greedy: return "greedy";
        case Skill::Random: return "random";
    }
    return "?";
}

Player::Player(const PlayerSettings& settings, uint64_t seed)
    : settings_(settings), random_(seed), touchSpread_(1.0, settings.touchSpread) {}

void Player::StartRound(std::vector<int> line) {
    line_ = std::move(line);
    next_ = 0;
    onLine_ = settings_.skill == Skill::Optimal && !line_.empty();
}

double Player::NextTouchSeconds() {
    // The mean is scaled by a draw around 1 and floored at kFastestTouch: 1.2 s times 0.5 gives
    // 0.6 s, while a draw near or below 0 gives 0.15 s.
    return std::max(settings_.touchSeconds * touchSpread_(random_), kFastestTouch);
}

Touch Player::ChooseTouch(const CardTable& table) {
    if (Chance(settings_.wrongTouch)) {
        const Touch wrong = WrongCardTouch(table);
        // When every visible card is playable no wrong touch exists, and choice falls through to
        // the next rule.
        if (wrong.kind != Touch::Kind::None) return wrong;
    }
    if (Chance(settings_.slip)) {
        // A slip drops the line for the rest of the round, since the table no longer matches it.
        onLine_ = false;
        return RandomLegalTouch(table);
    }
    if (onLine_) {
        const Touch touch = LineTouch(table);
        if (touch.kind != Touch::Kind::None) return touch;
    }
    return settings_.skill == Skill::Random ? RandomLegalTouch(table) : GreedyTouch(table);
}

Touch Player::LineTouch(const CardTable& table) {
    // A line that is used up, or whose next move is illegal on this table, is dropped; the None
    // return sends ChooseTouch on to the skill's rule.
    if (next_ >= line_.size()) return onLine_ = false, Touch{};
    const int move = line_[next_];
    const bool legal = move == kTurnMove ? table.CanTurn() : table.IsLegalPlay(move);
    if (!legal) return onLine_ = false, Touch{};
    ++next_;
    return move == kTurnMove ? StockTouch() : CardTouch(move);
}

Touch Player::GreedyTouch(const CardTable& table) const {
    TableauView view = table.View();  // a copy to look ahead with
    const TableauMask playable = view.Playable();
    if (playable == 0) return table.CanTurn() ? StockTouch() : Touch{};
    // The lowest set bit is the lowest-numbered playable position, e.g. a mask of 0b10100 gives
    // position 2.
    int first = std::countr_zero(playable);
    if (std::has_single_bit(playable)) return CardTouch(first);
    view.LongestRun(first, kLookAhead);
    return CardTouch(first);
}

Touch Player::RandomLegalTouch(const CardTable& table) {
    const std::vector<int> playable = table.PlayableCards();
    // A stock turn is one extra choice after the cards: with 3 playable cards and a turn possible,
    // pick 3 means the stock.
    const size_t choices = playable.size() + (table.CanTurn() ? 1 : 0);
    if (choices == 0) return Touch{};
    const size_t pick = std::uniform_int_distribution<size_t>(0, choices - 1)(random_);
    return pick < playable.size() ? CardTouch(playable[pick]) : StockTouch();
}

Touch Player::WrongCardTouch(const CardTable& table) {
    std::vector<int> wrong;
    for (int position = 0; position < kTableauCards; ++position) {
        if (table.Visible(position) && !table.IsLegalPlay(position)) wrong.push_back(position);
    }
    if (wrong.empty()) return Touch{};
    return CardTouch(wrong[std::uniform_int_distribution<size_t>(0, wrong.size() - 1)(random_)]);
}

bool Player::Collects(int32_t prize) const {
    switch (settings_.collect) {
        case CollectPolicy::First: return true;
        case CollectPolicy::AtPrize: return prize >= settings_.collectAt;
        case CollectPolicy::Top: return false;
    }
    return true;
}

std::vector<int> ParseMoveLine(std::string_view line) {
    std::vector<int> moves;
    while (!line.empty()) {
        const size_t comma = line.find(',');
        const std::string_view token = line.substr(0, comma);
        int position = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), position);
        // "3,T,12" gives {3, kTurnMove, 12}; a number must fill its token and be a tableau
        // position, so "3,,4" or "3x" empty the whole line, while a trailing comma simply ends it.
        if (token == "T") {
            moves.push_back(kTurnMove);
        } else if (error == std::errc() && end == token.data() + token.size() && position >= 0 && position < kTableauCards) {
            moves.push_back(position);
        } else {
            return {};
        }
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    }
    return moves;
}

}  // namespace wyndale::payout
