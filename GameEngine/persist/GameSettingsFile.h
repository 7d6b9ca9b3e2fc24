// The money rules of each game the program offers and the running payout balances that steer
// them. Each game is a section of a definition built into the program: price of play, maximum
// prize, payout percentage and up to 64 named variables. Only the balances persist, lightly
// scrambled, in GameSettings.dat in the VariableFolder.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

class SystemServices;

using GameVariableResetAction = std::function<void(const std::string& name)>;

struct GameVariableDefinition {
    std::string name;                                            // unique, compared without case
    GameVariableResetAction resetAction;                         // run when no balances were loaded
    float shareFactor = 0;                                       // percent of the payout share
    std::function<float(const std::string& name, float percentage, float shareFactor)> shareAdjust;
    std::vector<float> levelThresholds;                          // lower edge of each level, descending
    std::function<int(const std::string& name, int level)> levelMap;  // final mapping of a level
    float lowerBound = 0;                                        // 0: none
    float upperBound = 0;                                        // 0: none
};

struct GameSectionDefinition {
    int32_t priceOfPlay = 0;                          // stake of one game, pence
    int32_t maximumPrize = 0;                         // largest prize of one game, pence
    float payoutPercentage = 0;                       // share of stakes returned as prizes
    std::vector<GameVariableDefinition> variables;   // at most 64
};

struct GameSettingsDefinition {
    std::string productName;                        // check text of the file
    std::vector<GameSectionDefinition> sections;   // at most 16
};

class GameSettingsFile {
public:
    static constexpr int kSections = 16;
    static constexpr int kSlots = 64;
    static constexpr int kAllSections = kSections;  // ChargeStake's "every section"
    static constexpr const char* kFileName = "GameSettings.dat";

    GameSettingsFile(SystemServices& services, GameSettingsDefinition definition);
    ~GameSettingsFile();  // saves once more, when the file does not hold the balances already
    GameSettingsFile(const GameSettingsFile&) = delete;
    GameSettingsFile& operator=(const GameSettingsFile&) = delete;

    // True when balances were read (through the file's integrity record, a damaged file giving way
    // to its last good copy); otherwise every reset action runs.
    bool Load();
    bool Save();  // true when written (with a fresh random key); a failure is reported
    // Saves unless the file holds these balances already: as loaded or last saved, or, before any
    // load, as built. So a run that stops early leaves the file as it was.
    bool SaveIfChanged();

    int32_t PriceOfPlay(int section) const;   // 0 outside 0..15
    void SetPriceOfPlay(int section, int32_t pence);
    int32_t MaximumPrize(int section) const;
    void SetMaximumPrize(int section, int32_t pence);
    float PayoutPercentage(int section) const;
    void SetPayoutPercentage(int section, float percent);
    int SectionCount() const;  // sections in use; 0 when all 16 are

    float Balance(int section, int slot) const;  // 0 outside the range
    float Balance(std::string_view name) const;  // 0 for no such variable
    bool SetBalance(std::string_view name, float value);    // false for no such variable
    bool AddToBalance(std::string_view name, float amount);  // false for no such variable
    int Level(std::string_view name) const;                 // level index; 0 for no such variable
    void ChargeStake(int section, int32_t amount);          // section kAllSections: every section
    // Makes the action the variable's reset action in place of its definition's, for a game whose
    // action needs objects made after this file; false for no such variable.
    bool BindResetAction(std::string_view name, GameVariableResetAction action);

private:
    static constexpr int kNotFound = -1;  // FindSlot's answer for an unknown name
    using Balances = std::array<float, kSections * kSlots>;
    using ContentCheck = std::function<bool(std::span<const uint8_t>)>;

    static bool SectionInRange(int section) { return section >= 0 && section < kSections; }
    int VariableCount(int section) const;          // named variables before the first without a name
    int FindSlot(std::string_view name) const;     // index into balances_ of the first match, or kNotFound
    void ApplyBounds();                            // keeps every balance within its variable's bounds
    void RunResetActions();                        // every variable's reset action, with its name
    std::optional<Balances> Deserialise(std::span<const uint8_t> bytes) const;  // when the file is whole and ours
    std::vector<uint8_t> Serialise();              // the file's bytes under a fresh random key
    std::string CheckText() const;                 // the product name zero-padded to the check length

    SystemServices& services_;                             // folder and random key
    GameSettingsDefinition definition_;                    // the sections, padded to 16
    Balances balances_{};                                  // section-major balances
    Balances fileBalances_{};                              // what the file holds, as far as known
    bool fileHolds_ = true;                                // false after a load that read no balances
};

}  // namespace tavn
