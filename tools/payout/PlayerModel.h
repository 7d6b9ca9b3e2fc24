// The simulated player: how fast it touches (seconds per touch, with spread), how well it plays
// (the deal's optimal line from the deck file, the longest run it can see, or any legal play, with
// slips to a random legal play and touches on cards that cannot be played), and when it takes a
// prize that is offered. It only chooses touches; the game's rules judge them.
#pragma once

#include "game/cards/CardTable.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace wyndale::payout {

enum class Skill { Optimal, Greedy, Random };
enum class CollectPolicy { First, AtPrize, Top };

struct PlayerSettings {
    std::string name = "regular";           // as the report shows it
    double touchSeconds = 1.2;              // mean time between touches
    double touchSpread = 0.3;               // standard deviation, as a share of the mean
    Skill skill = Skill::Greedy;            // how a play is chosen
    double slip = 0.05;                     // chance a choice is replaced by a random legal move
    double wrongTouch = 0.02;               // chance a touch lands on a card that cannot be played
    CollectPolicy collect = CollectPolicy::AtPrize;
    int32_t collectAt = 1000;               // AtPrize: the smallest prize taken, pence
};

// Named players: "expert", "regular" and "novice"; false for another name.
bool PresetPlayer(const std::string& name, PlayerSettings& settings);
bool ParseSkill(const std::string& text, Skill& skill);
const char* SkillName(Skill skill);

struct Touch {
    enum class Kind { Card, Stock, None };
    Kind kind = Kind::None;  // None: nothing can be touched
    int position = -1;       // tableau position of a card touch
};

constexpr int kTurnMove = -1;  // a stock turn in a deal's line of moves

class Player {
public:
    Player(const PlayerSettings& settings, uint64_t seed);

    // A new round: the deal's line of moves (empty when it has none).
    void StartRound(std::vector<int> line);
    // Seconds until the next touch.
    double NextTouchSeconds();
    Touch ChooseTouch(const CardTable& table);
    // True to take the prize on offer, false to gamble for the next step.
    bool Collects(int32_t prize) const;

    const PlayerSettings& Settings() const { return settings_; }

private:
    Touch LineTouch(const CardTable& table);
    Touch GreedyTouch(const CardTable& table) const;
    Touch RandomLegalTouch(const CardTable& table);
    Touch WrongCardTouch(const CardTable& table);
    bool Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    PlayerSettings settings_;      // who this player is
    std::mt19937_64 random_;       // the player's own draws, apart from the game's generator
    std::normal_distribution<double> touchSpread_;  // touch time as a share of the mean
    std::vector<int> line_;        // the deal's moves
    size_t next_ = 0;              // next move of the line
    bool onLine_ = false;          // the table still follows the line
};

// A deal's line of moves (its second line in the deck file): tableau positions and "T" for a
// turn, separated by ","; empty when a token is neither.
std::vector<int> ParseMoveLine(std::string_view line);

}  // namespace wyndale::payout
