/*
 * Keeps one balance for each of the 16×64 variable slots, section-major, next to a definition
 * padded to 16 sections. Load reads GameSettings.dat through GuardedFile and passes Deserialise as
 * its content check; when nothing parses it falls back to zeroed balances and runs the reset
 * actions. Save writes Serialise's bytes and records them as what the file holds; SaveIfChanged
 * and the destructor compare against that record. Variables are found by name through FindSlot,
 * and each balance change made here is followed by ApplyBounds.
 */
#include "persist/GameSettingsFile.h"

#include "base/ByteStream.h"
#include "base/SystemServices.h"
#include "persist/FileKey.h"
#include "base/GuardedFile.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace tavn {
namespace {

constexpr const char* kModule = "GameSettingsFile";
constexpr size_t kCheckLength = 32;        // bytes of the scrambled product name
// 16 sections × 64 slots = 1024 floats, 4096 bytes after the check text.
constexpr size_t kBalanceCount = GameSettingsFile::kSections * GameSettingsFile::kSlots;
constexpr size_t kBalanceBytes = kBalanceCount * sizeof(float);
constexpr double kPercent = 100.0;

// The text up to its first zero byte, as a zero-terminated text reads.
std::string_view UpToTerminator(std::string_view text) { return text.substr(0, text.find('\0')); }

// The definition with exactly 16 sections and at most 64 variables in each.
GameSettingsDefinition Padded(GameSettingsDefinition definition) {
    // Added sections have no variables, so VariableCount gives 0 for them and every loop over
    // slots skips them.
    definition.sections.resize(GameSettingsFile::kSections);
    for (GameSectionDefinition& section : definition.sections) {
        if (section.variables.size() > GameSettingsFile::kSlots) section.variables.resize(GameSettingsFile::kSlots);
    }
    return definition;
}

}  // namespace

GameSettingsFile::GameSettingsFile(SystemServices& services, GameSettingsDefinition definition)
    : services_(services), definition_(Padded(std::move(definition))) {}

GameSettingsFile::~GameSettingsFile() { SaveIfChanged(); }

bool GameSettingsFile::Load() {
    // GuardedFile uses this check to decide whether the file, or its last good copy, is usable.
    // The bytes it returns are parsed again for their values.
    const ContentCheck parses = [this](std::span<const uint8_t> bytes) { return Deserialise(bytes).has_value(); };
    const auto bytes = GuardedFile(services_, kModule, kFileName).Load(parses);
    const auto balances = bytes ? Deserialise(*bytes) : std::nullopt;
    balances_ = balances.value_or(Balances{});
    // Reset actions run on zeroed balances, and ApplyBounds follows, so whatever the actions set
    // still meets the bounds. fileHolds_ becomes false, so the next SaveIfChanged writes.
    if (!balances) RunResetActions();
    ApplyBounds();
    fileHolds_ = balances.has_value();
    fileBalances_ = balances_;
    return balances.has_value();
}

bool GameSettingsFile::Save() {
    if (!GuardedFile(services_, kModule, kFileName).Save(Serialise())) return false;
    fileHolds_ = true;
    fileBalances_ = balances_;
    return true;
}

// Before any load, fileHolds_ starts true and both balance arrays start at zero, so an untouched
// object does not write.
bool GameSettingsFile::SaveIfChanged() { return (fileHolds_ && balances_ == fileBalances_) || Save(); }

std::optional<GameSettingsFile::Balances> GameSettingsFile::Deserialise(std::span<const uint8_t> bytes) const {
    ByteReader reader(bytes);
    FileKey key;
    if (!key.ReadAndStartUnscrambling(reader)) return std::nullopt;
    std::string check;
    if (!reader.ReadText(kCheckLength, check)) return std::nullopt;
    // Both sides are cut at their first zero byte, so a short product name compares without its
    // padding.
    if (UpToTerminator(check) != UpToTerminator(CheckText())) return std::nullopt;
    // The length is checked once for all 1024 floats, so each ReadFloat below cannot run short.
    // Bytes after them are not checked.
    if (reader.Remaining() < kBalanceBytes) return std::nullopt;

    Balances balances{};
    for (float& balance : balances) {
        reader.ReadFloat(balance);
        if (!std::isfinite(balance)) balance = 0;  // a damaged value must not poison every later sum
    }
    return balances;
}

std::vector<uint8_t> GameSettingsFile::Serialise() {
    // A new key is drawn on every save, so the same balances give different bytes each time.
    const FileKey key = FileKey::Draw(services_);
    ByteWriter writer;
    key.WriteAndStartScrambling(writer);
    writer.WriteText(CheckText());
    // Bounds are applied before writing, so the file holds only bounded values.
    ApplyBounds();
    for (float balance : balances_) writer.WriteFloat(balance);
    return writer.Bytes();
}

std::string GameSettingsFile::CheckText() const {
    // For example, a 5-character name becomes those 5 bytes plus 27 zeros. A name longer than 32
    // characters is cut to 32.
    std::string text = definition_.productName.substr(0, kCheckLength);
    text.resize(kCheckLength, '\0');
    return text;
}

int32_t GameSettingsFile::PriceOfPlay(int section) const {
    return SectionInRange(section) ? definition_.sections[section].priceOfPlay : 0;
}

void GameSettingsFile::SetPriceOfPlay(int section, int32_t pence) {
    if (SectionInRange(section)) definition_.sections[section].priceOfPlay = pence;
}

int32_t GameSettingsFile::MaximumPrize(int section) const {
    return SectionInRange(section) ? definition_.sections[section].maximumPrize : 0;
}

void GameSettingsFile::SetMaximumPrize(int section, int32_t pence) {
    if (SectionInRange(section)) definition_.sections[section].maximumPrize = pence;
}

float GameSettingsFile::PayoutPercentage(int section) const {
    return SectionInRange(section) ? definition_.sections[section].payoutPercentage : 0;
}

void GameSettingsFile::SetPayoutPercentage(int section, float percent) {
    if (SectionInRange(section)) definition_.sections[section].payoutPercentage = percent;
}

int GameSettingsFile::SectionCount() const {
    for (int section = 0; section < kSections; ++section) {
        // Example: if sections 0 to 2 have named variables and section 3 has none, the answer is
        // 3. If every section has variables the loop ends and the answer is 0.
        if (VariableCount(section) == 0) return section;
    }
    return 0;
}

int GameSettingsFile::VariableCount(int section) const {
    const auto& variables = definition_.sections[section].variables;
    const auto unnamed = std::find_if(variables.begin(), variables.end(),
                                      [](const GameVariableDefinition& variable) { return variable.name.empty(); });
    // Variables after the first unnamed one are never counted, found, bounded, charged or reset.
    return static_cast<int>(unnamed - variables.begin());
}

bool GameSettingsFile::BindResetAction(std::string_view name, GameVariableResetAction action) {
    const int index = FindSlot(name);
    if (index == kNotFound) return false;
    // A slot index splits back into section and slot: index 130 is section 2, slot 2.
    definition_.sections[index / kSlots].variables[index % kSlots].resetAction = std::move(action);
    return true;
}

int GameSettingsFile::FindSlot(std::string_view name) const {
    if (name.empty()) return kNotFound;
    for (int section = 0; section < kSections; ++section) {
        const auto& variables = definition_.sections[section].variables;
        // Sections are searched in order and the first case-insensitive match wins, so a name
        // repeated in a later section is never reached by name.
        for (int slot = 0; slot < VariableCount(section); ++slot) {
            if (EqualsIgnoringCase(variables[slot].name, name)) return section * kSlots + slot;
        }
    }
    return kNotFound;
}

float GameSettingsFile::Balance(int section, int slot) const {
    // The slot is checked only against 64, so a slot with no variable gives its stored balance,
    // which is normally 0.
    if (!SectionInRange(section) || slot < 0 || slot >= kSlots) return 0;
    return balances_[section * kSlots + slot];
}

float GameSettingsFile::Balance(std::string_view name) const {
    const int index = FindSlot(name);
    return index == kNotFound ? 0 : balances_[index];
}

bool GameSettingsFile::SetBalance(std::string_view name, float value) {
    const int index = FindSlot(name);
    if (index == kNotFound) return false;
    balances_[index] = value;
    ApplyBounds();
    return true;
}

bool GameSettingsFile::AddToBalance(std::string_view name, float amount) {
    const int index = FindSlot(name);
    if (index == kNotFound) return false;
    balances_[index] += amount;
    ApplyBounds();
    return true;
}

int GameSettingsFile::Level(std::string_view name) const {
    const int index = FindSlot(name);
    if (index == kNotFound) return 0;
    const GameVariableDefinition& variable = definition_.sections[index / kSlots].variables[index % kSlots];
    const auto& thresholds = variable.levelThresholds;
    if (thresholds.empty()) return 0;

    const float balance = balances_[index];
    const auto reached = std::find_if(thresholds.begin(), thresholds.end(),
                                      [balance](float threshold) { return threshold <= balance; });
    // Thresholds run from high to low, and the first one at or below the balance gives the level.
    // With {100, 50, 10}: a balance of 200 gives 0, 60 gives 1, and 5 reaches none, which gives
    // the last level, 2.
    const int level = static_cast<int>(reached == thresholds.end() ? thresholds.size() - 1 : reached - thresholds.begin());
    return variable.levelMap ? variable.levelMap(variable.name, level) : level;
}

void GameSettingsFile::ChargeStake(int section, int32_t amount) {
    // kAllSections is 16, which covers sections 0 to 15. Any other value outside 0 to 15 fails the
    // check below and charges nothing.
    const int first = section == kAllSections ? 0 : section;
    const int last = section == kAllSections ? kSections - 1 : section;
    if (!SectionInRange(first)) return;
    for (int current = first; current <= last; ++current) {
        const GameSectionDefinition& definition = definition_.sections[current];
        float percentage = definition.payoutPercentage;
        for (int slot = 0; slot < VariableCount(current); ++slot) {
            const GameVariableDefinition& variable = definition.variables[slot];
            // percentage carries over from slot to slot, so each shareAdjust receives the value
            // returned by the adjustment before it.
            if (variable.shareAdjust) percentage = variable.shareAdjust(variable.name, percentage, variable.shareFactor);
            // Example: an amount of 100 at 80 percent with a shareFactor of 25 gives 100/100 ×
            // (0.8 × 25) = 20 taken from the slot. fabs means the slot is always reduced, never
            // raised.
            const double share = amount / kPercent * (percentage / kPercent * variable.shareFactor);
            // The section's own slot is charged: a name repeated in another section must not draw its stake.
            balances_[current * kSlots + slot] -= static_cast<float>(std::fabs(share));
            ApplyBounds();
        }
    }
}

void GameSettingsFile::ApplyBounds() {
    for (int section = 0; section < kSections; ++section) {
        const auto& variables = definition_.sections[section].variables;
        for (int slot = 0; slot < VariableCount(section); ++slot) {
            float& balance = balances_[section * kSlots + slot];
            const GameVariableDefinition& variable = variables[slot];
            // A bound of 0 means no bound, so a bound of exactly 0 cannot be set. The upper bound
            // is applied last, so when lower exceeds upper the balance ends at the upper bound.
            if (variable.lowerBound != 0 && variable.lowerBound > balance) balance = variable.lowerBound;
            if (variable.upperBound != 0 && variable.upperBound < balance) balance = variable.upperBound;
        }
    }
}

void GameSettingsFile::RunResetActions() {
    for (int section = 0; section < kSections; ++section) {
        const auto& variables = definition_.sections[section].variables;
        for (int slot = 0; slot < VariableCount(section); ++slot) {
            // Each action receives the variable's name.
            if (variables[slot].resetAction) variables[slot].resetAction(variables[slot].name);
        }
    }
}

}  // namespace tavn
