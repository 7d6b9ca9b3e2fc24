/*
 * Tests the game settings file: stakes charged to each variable by its share and its section's
 * payout percentage, levels from balance thresholds, names matched without case, out-of-range
 * accessors, bounds, and loading and saving the file. The format is rebuilt here with its own
 * writer and reader, so tests can craft valid, broken or random files and check Save's bytes.
 * Those bytes are an 8-byte header (key start, key length), the key, then a 32-byte check text and
 * every section's float balances, with the key stream added byte by byte. The fixture seeds the
 * services' generator and counts runs of the game's cashpot reset, which ExpectRejected uses to
 * confirm that each rejected load resets.
 */
#include "persist/GameSettingsFile.h"

#include "base/SystemServices.h"
#include "game/GameSettingsDefinition.h"
#include "base/GuardedFile.h"
#include "support/TestFolder.h"
#include "sys/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <random>

namespace tavn {
namespace {

constexpr size_t kCheckLength = 32;
constexpr size_t kBalanceCount = GameSettingsFile::kSections * GameSettingsFile::kSlots;
constexpr size_t kBalanceBytes = kBalanceCount * 4;

// --- The file format, written and read here without the engine's stream classes -----------------

void PutU32(std::vector<uint8_t>& bytes, uint32_t value) {
    // Little-endian: the low byte is written first.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    // Reads bytes offset+3 down to offset, so the low byte ends lowest. at() throws on a short
    // buffer instead of reading past it.
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes.at(offset + i);
    return value;
}

// Adds (sign +1) or subtracts (sign -1) the key stream from position on; returns the end position.
size_t ApplyKey(std::vector<uint8_t>& data, const std::vector<uint8_t>& key, size_t position, int sign) {
    if (key.empty()) return position;
    position %= key.size();  // files with a start outside the key are still made, to be rejected
    for (uint8_t& byte : data) {
        // Works mod 256. For example, 0x10 with key byte 0xF5 encodes to 0x05, and sign −1 turns
        // 0x05 back into 0x10.
        byte = static_cast<uint8_t>(byte + sign * key[position]);
        position = (position + 1) % key.size();
    }
    return position;
}

struct FileImage {
    uint32_t position = 0;                            // where the key stream starts
    std::vector<uint8_t> key;                         // the key; its size is the stored length
    std::string checkText;                            // padded with zeros to 32
    std::vector<float> balances = std::vector<float>(kBalanceCount);  // section-major
};

// The header and key are stored plain. Only the check text and balances go through the key,
// starting at position mod key length.
std::vector<uint8_t> Encode(const FileImage& image) {
    std::vector<uint8_t> bytes;
    PutU32(bytes, image.position);
    PutU32(bytes, static_cast<uint32_t>(image.key.size()));
    bytes.insert(bytes.end(), image.key.begin(), image.key.end());
    std::vector<uint8_t> body(image.checkText.begin(), image.checkText.end());
    // The check text is padded with zeros, or cut, to exactly 32 bytes.
    body.resize(kCheckLength, 0);
    for (float balance : image.balances) PutU32(body, std::bit_cast<uint32_t>(balance));
    ApplyKey(body, image.key, image.position, +1);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Reverses Encode on a whole file. The balances are as many whole 4-byte words as follow the check
// text, so trailing bytes would show up as extra balances.
FileImage Decode(const std::vector<uint8_t>& bytes) {
    FileImage image;
    image.position = GetU32(bytes, 0);
    const uint32_t keyLength = GetU32(bytes, 4);
    image.key.assign(bytes.begin() + 8, bytes.begin() + 8 + keyLength);
    std::vector<uint8_t> body(bytes.begin() + 8 + keyLength, bytes.end());
    ApplyKey(body, image.key, image.position, -1);
    image.checkText.assign(body.begin(), body.begin() + kCheckLength);
    image.balances.clear();
    for (size_t offset = kCheckLength; offset + 4 <= body.size(); offset += 4) {
        image.balances.push_back(std::bit_cast<float>(GetU32(body, offset)));
    }
    return image;
}

std::vector<uint8_t> KeyOfLength(size_t length) {
    std::vector<uint8_t> key(length);
    // A fixed, reproducible key: 11, 48, 85, 122 and so on, wrapping mod 256.
    for (size_t i = 0; i < length; ++i) key[i] = static_cast<uint8_t>(37 * i + 11);
    return key;
}

// --- Definitions ----------------------------------------------------------------------------------

GameVariableDefinition Variable(std::string name, float shareFactor = 0) {
    GameVariableDefinition variable;
    variable.name = std::move(name);
    variable.shareFactor = shareFactor;
    return variable;
}

GameSectionDefinition Section(std::vector<GameVariableDefinition> variables, float payout = 0) {
    return {0, 0, payout, std::move(variables)};
}

// --- Fixture --------------------------------------------------------------------------------------

class GameSettingsFileTest : public ::testing::Test {
protected:
    GameSettingsFileTest() { services.Generator().SetState(1); }

    // The game's own definition; its cashpot restart is counted.
    std::unique_ptr<GameSettingsFile> MakeGame() {
        return std::make_unique<GameSettingsFile>(services, wyndale::MakeGameSettingsDefinition([this] { ++cashpotRestarts; }));
    }

    std::unique_ptr<GameSettingsFile> Make(GameSettingsDefinition definition) {
        return std::make_unique<GameSettingsFile>(services, std::move(definition));
    }

    std::string DataFile() const { return folder.File(GameSettingsFile::kFileName); }

    // Writes the bytes as the settings file, loads them, and expects nothing loaded.
    void ExpectRejected(GameSettingsFile& settings, const std::vector<uint8_t>& bytes) {
        // Nonzero balances are set first, so zeros afterwards show that Load cleared them. The
        // reset counter must rise by exactly one per rejection.
        test::WriteUnrecordedFile(DataFile(), bytes);
        const int restartsBefore = cashpotRestarts;
        settings.SetBalance("Main", 77);
        settings.SetBalance("Cashpot", 88);
        EXPECT_FALSE(settings.Load());
        EXPECT_EQ(settings.Balance("Main"), 0);
        EXPECT_EQ(settings.Balance("Cashpot"), 0);
        EXPECT_EQ(cashpotRestarts, restartsBefore + 1);
    }

    test::TestFolder folder;
    test::FakeClock clock;
    SystemServices services{clock};
    int cashpotRestarts = 0;  // runs of the game's cashpot reset action
};

// --- Stakes ---------------------------------------------------------------------------------------

TEST_F(GameSettingsFileTest, StakeIsChargedToEachVariableByItsShare) {
    struct Case {
        float payout;
        int32_t stake;
        float mainCharge, cashpotCharge;
    };
    // Charge = stake × payout% × share%, so the game's shares are 80 and 20. For example, 100 ×
    // 30% × 80% gives 24 for Main and 100 × 30% × 20% gives 6 for Cashpot. A negative stake still
    // subtracts the same amounts.
    const Case cases[] = {
        {30, 100, 24, 6},   // the built-in percentage
        {50, 100, 40, 10},  // an operator override
        {30, 50, 12, 3},    // a 50-pence stake is charged in part, not rounded away
        {30, -100, 24, 6},  // the share always lowers the balance
        {0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "payout " << c.payout << " stake " << c.stake);
        auto settings = MakeGame();
        settings->SetPayoutPercentage(0, c.payout);
        settings->SetBalance("Main", 500);
        settings->SetBalance("Cashpot", 200);
        settings->ChargeStake(0, c.stake);
        EXPECT_FLOAT_EQ(settings->Balance("Main"), 500 - c.mainCharge);
        EXPECT_FLOAT_EQ(settings->Balance("Cashpot"), 200 - c.cashpotCharge);
    }
}

TEST_F(GameSettingsFileTest, BuiltInDefinitionHasOneSectionWithMainAndCashpot) {
    auto settings = MakeGame();
    EXPECT_EQ(settings->SectionCount(), 1);
    EXPECT_EQ(settings->PriceOfPlay(0), 100);
    EXPECT_EQ(settings->MaximumPrize(0), 2500);
    EXPECT_FLOAT_EQ(settings->PayoutPercentage(0), 30);
    settings->SetBalance("Main", 1);
    settings->SetBalance("Cashpot", 2);
    EXPECT_EQ(settings->Balance(0, 0), 1);
    EXPECT_EQ(settings->Balance(0, 1), 2);
}

TEST_F(GameSettingsFileTest, ChargeOfEverySectionUsesEachSectionsOwnPercentage) {
    // A gets 200 × 10% × 100% = 20 and B gets 200 × 40% × 50% = 40. Section 1 then charges B
    // alone, and the indices just outside the range charge nothing.
    GameSettingsDefinition definition{"Test", {Section({Variable("A", 100)}, 10), Section({Variable("B", 50)}, 40)}};
    auto settings = Make(definition);
    settings->ChargeStake(GameSettingsFile::kAllSections, 200);
    EXPECT_FLOAT_EQ(settings->Balance("A"), -20);
    EXPECT_FLOAT_EQ(settings->Balance("B"), -40);

    settings->ChargeStake(1, 200);
    EXPECT_FLOAT_EQ(settings->Balance("A"), -20);
    EXPECT_FLOAT_EQ(settings->Balance("B"), -80);

    for (int outside : {-1, GameSettingsFile::kAllSections + 1}) settings->ChargeStake(outside, 200);
    EXPECT_FLOAT_EQ(settings->Balance("A"), -20);
    EXPECT_FLOAT_EQ(settings->Balance("B"), -80);
}

TEST_F(GameSettingsFileTest, ShareAdjustChangesThePercentageForTheFollowingVariablesToo) {
    GameVariableDefinition doubling = Variable("First", 50);
    std::vector<std::string> seen;
    doubling.shareAdjust = [&seen](const std::string& name, float percentage, float factor) {
        seen.push_back(name + " " + std::to_string(static_cast<int>(percentage)) + " " +
                       std::to_string(static_cast<int>(factor)));
        // The returned percentage of 20 replaces the section's 10 for First and for every variable
        // after it. Each is charged 100 × 20% × 50% = 10 instead of 5. The hook runs once, given
        // name, percentage and factor.
        return percentage * 2;
    };
    auto settings = Make({"Test", {Section({doubling, Variable("Second", 50)}, 10)}});
    settings->ChargeStake(0, 100);
    EXPECT_FLOAT_EQ(settings->Balance("First"), -10);
    EXPECT_FLOAT_EQ(settings->Balance("Second"), -10);
    EXPECT_EQ(seen, std::vector<std::string>{"First 10 50"});
}

TEST_F(GameSettingsFileTest, RepeatedNameInAnotherSectionDoesNotDrawThatSectionsStake) {
    // Charging section 1 touches only its own slot: 100 × 20% = 20. Section 0's "Main" stays 0.
    auto settings = Make({"Test", {Section({Variable("Main", 100)}, 10), Section({Variable("Main", 100)}, 20)}});
    settings->ChargeStake(1, 100);
    EXPECT_FLOAT_EQ(settings->Balance(0, 0), 0);
    EXPECT_FLOAT_EQ(settings->Balance(1, 0), -20);
}

// --- Levels ---------------------------------------------------------------------------------------

TEST_F(GameSettingsFileTest, MainBalanceChoosesTheLevel) {
    struct Case {
        float balance;
        int level;
    };
    // The thresholds fall at 2000, 1000, 0 and −1000. A balance equal to a threshold stays on the
    // upper level (2000 → 0, 1000 → 1, −1000 → 3), and anything below −1000 is level 4.
    const Case cases[] = {
        {5000, 0}, {2000, 0},  {1999.9f, 1}, {1000, 1},     {999.5f, 2},  {0, 2},
        {-0.5f, 3}, {-1000, 3}, {-1000.5f, 4}, {-2000, 4}, {-2000.5f, 4}, {-1e9f, 4},
    };
    auto settings = MakeGame();
    for (const Case& c : cases) {
        settings->SetBalance("Main", c.balance);
        EXPECT_EQ(settings->Level("Main"), c.level) << "balance " << c.balance;
        EXPECT_EQ(settings->Level("mAIN"), c.level) << "balance " << c.balance;
    }
}

TEST_F(GameSettingsFileTest, VariableWithoutLevelsIsAtLevelZero) {
    auto settings = MakeGame();
    for (float balance : {-5000.0f, 0.0f, 5000.0f}) {
        settings->SetBalance("Cashpot", balance);
        EXPECT_EQ(settings->Level("Cashpot"), 0);
    }
}

TEST_F(GameSettingsFileTest, LevelMapGivesTheFinalLevel) {
    GameVariableDefinition mapped = Variable("Mapped");
    mapped.levelThresholds = {10, 0};
    // levelMap gets the computed level and returns the final one. A balance of 20 is at or above
    // 10, giving level 0, which maps to 100.
    mapped.levelMap = [](const std::string& name, int level) { return name == "Mapped" ? 100 + level : -1; };
    auto settings = Make({"Test", {Section({mapped})}});
    settings->SetBalance("MAPPED", 20);
    EXPECT_EQ(settings->Level("mapped"), 100);
    settings->SetBalance("Mapped", -5);
    EXPECT_EQ(settings->Level("Mapped"), 101);
}

// --- Names and ranges -----------------------------------------------------------------------------

TEST_F(GameSettingsFileTest, NamesCompareWithoutCase) {
    auto settings = MakeGame();
    EXPECT_TRUE(settings->SetBalance("MAIN", 12));
    EXPECT_TRUE(settings->AddToBalance("cashPOT", 3));
    EXPECT_EQ(settings->Balance("main"), 12);
    EXPECT_EQ(settings->Balance("Cashpot"), 3);
}

TEST_F(GameSettingsFileTest, UnknownNameReturnsZeroAndChangesNothing) {
    auto settings = MakeGame();
    settings->SetBalance("Main", 1500);
    settings->SetBalance("Cashpot", 40);
    // Near-misses, a prefix, an extension and the empty name all fail. Slots past the two the game
    // uses stay zero.
    for (const char* name : {"Mai", "Mains", "", "Cash pot", "Nothing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(settings->Balance(name), 0);
        EXPECT_EQ(settings->Level(name), 0);
        EXPECT_FALSE(settings->SetBalance(name, 9));
        EXPECT_FALSE(settings->AddToBalance(name, 9));
    }
    EXPECT_EQ(settings->Balance("Main"), 1500);
    EXPECT_EQ(settings->Balance("Cashpot"), 40);
    for (int slot = 2; slot < GameSettingsFile::kSlots; ++slot) EXPECT_EQ(settings->Balance(0, slot), 0);
}

TEST_F(GameSettingsFileTest, NameFindsTheFirstSectionAndSlot) {
    // The search goes section by section, then slot by slot, so section 0's slot 1 wins over
    // section 1's.
    auto settings = Make({"Test", {Section({Variable("A"), Variable("Twice")}), Section({Variable("Twice")})}});
    settings->SetBalance("twice", 7);
    EXPECT_EQ(settings->Balance(0, 1), 7);
    EXPECT_EQ(settings->Balance(1, 0), 0);
}

TEST_F(GameSettingsFileTest, VariablesAfterTheFirstUnnamedOneAreNotInUse) {
    // The empty name ends the section's variables. Hidden can't be set or charged, and A alone
    // takes 100 × 10% × 100% = 10.
    auto settings = Make({"Test", {Section({Variable("A", 100), Variable(""), Variable("Hidden", 100)}, 10)}});
    EXPECT_FALSE(settings->SetBalance("Hidden", 5));
    settings->ChargeStake(0, 100);
    EXPECT_FLOAT_EQ(settings->Balance(0, 0), -10);
    EXPECT_EQ(settings->Balance(0, 2), 0);
}

TEST_F(GameSettingsFileTest, AccessorsOutsideTheRangeGiveZeroAndChangeNothing) {
    auto settings = Make({"Test", {{5, 60, 25, {Variable("A")}}, Section({Variable("B")})}});
    settings->SetBalance("A", 3);
    settings->SetBalance("B", 4);
    for (int section : {-1, GameSettingsFile::kSections, 1000}) {
        SCOPED_TRACE(section);
        settings->SetPriceOfPlay(section, 11);
        settings->SetMaximumPrize(section, 12);
        settings->SetPayoutPercentage(section, 13);
        EXPECT_EQ(settings->PriceOfPlay(section), 0);
        EXPECT_EQ(settings->MaximumPrize(section), 0);
        EXPECT_EQ(settings->PayoutPercentage(section), 0);
    }
    EXPECT_EQ(settings->PriceOfPlay(0), 5);
    EXPECT_EQ(settings->MaximumPrize(0), 60);
    EXPECT_EQ(settings->PayoutPercentage(0), 25);

    // Slots at or past kSlots, negative indices on either side, and sections at kSections all read
    // as 0.
    const std::pair<int, int> outside[] = {{0, GameSettingsFile::kSlots}, {1, -1}, {2, -GameSettingsFile::kSlots},
                                           {-1, 0}, {GameSettingsFile::kSections, 0}, {0, 1 << 30}};
    for (const auto& [section, slot] : outside) {
        EXPECT_EQ(settings->Balance(section, slot), 0) << section << "," << slot;
    }
}

TEST_F(GameSettingsFileTest, SectionFieldsCanBeOverridden) {
    auto settings = MakeGame();
    settings->SetPriceOfPlay(0, 50);
    settings->SetMaximumPrize(0, 1000);
    settings->SetPayoutPercentage(0, 45.5f);
    EXPECT_EQ(settings->PriceOfPlay(0), 50);
    EXPECT_EQ(settings->MaximumPrize(0), 1000);
    EXPECT_FLOAT_EQ(settings->PayoutPercentage(0), 45.5f);
}

TEST_F(GameSettingsFileTest, SectionCountCountsTheSectionsInUse) {
    auto sections = [](int count) {
        GameSettingsDefinition definition{"Test", {}};
        for (int i = 0; i < count; ++i) definition.sections.push_back(Section({Variable("V" + std::to_string(i))}));
        return definition;
    };
    struct Case {
        int defined;
        int expected;
    };
    // Up to 15 defined sections are counted. Defining 16 gives a count of 0.
    const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {15, 15}, {16, 0}};
    for (const Case& c : cases) EXPECT_EQ(Make(sections(c.defined))->SectionCount(), c.expected) << c.defined;
}

// --- Bounds ---------------------------------------------------------------------------------------

GameSettingsDefinition BoundedDefinition() {
    GameVariableDefinition low = Variable("Low", 50);
    low.lowerBound = -50;
    GameVariableDefinition high = Variable("High", 50);
    high.upperBound = 100;
    GameVariableDefinition both = Variable("Both");
    both.lowerBound = 5;
    both.upperBound = 10;
    // Low and High share 50 each of a section paying 100%, so a stake of 100 charges each of them
    // 50.
    return {"Test", {Section({low, high, both}, 100)}};
}

TEST_F(GameSettingsFileTest, BoundsApplyAfterEverySetAddAndCharge) {
    struct Case {
        const char* name;
        float set;
        float expected;
    };
    const Case cases[] = {
        {"Low", -100, -50}, {"Low", -49, -49},  {"Low", 1e6f, 1e6f}, {"High", 200, 100},
        {"High", 99, 99},   {"High", -1e6f, -1e6f}, {"Both", 0, 5},  {"Both", 7, 7}, {"Both", 20, 10},
    };
    auto settings = Make(BoundedDefinition());
    for (const Case& c : cases) {
        settings->SetBalance(c.name, c.set);
        EXPECT_EQ(settings->Balance(c.name), c.expected) << c.name << " set to " << c.set;
    }

    settings->SetBalance("High", 150);
    // Setting 150 clamps to 100 first, so adding −40 gives 60.
    settings->AddToBalance("High", -40);
    EXPECT_EQ(settings->Balance("High"), 60);

    settings->SetBalance("Low", -40);
    // −40 − 50 = −90, which the lower bound raises to −50.
    settings->ChargeStake(0, 100);  // 50 each
    EXPECT_EQ(settings->Balance("Low"), -50);
}

TEST_F(GameSettingsFileTest, LoadAppliesBoundsToLoadedAndMissingBalances) {
    auto unbounded = Make({"Test", {Section({Variable("Low"), Variable("High"), Variable("Both")})}});
    EXPECT_FALSE(unbounded->Load());
    unbounded->SetBalance("Low", -1000);
    unbounded->SetBalance("High", 1000);
    unbounded->SetBalance("Both", 1000);
    ASSERT_TRUE(unbounded->Save());
    unbounded.reset();

    auto bounded = Make(BoundedDefinition());
    // The file has no bounds of its own. The loading definition clamps −1000, 1000 and 1000 to
    // −50, 100 and 10.
    ASSERT_TRUE(bounded->Load());
    EXPECT_EQ(bounded->Balance("Low"), -50);
    EXPECT_EQ(bounded->Balance("High"), 100);
    EXPECT_EQ(bounded->Balance("Both"), 10);

    for (const char* companion : {"", GuardedFile::kRecordSuffix, GuardedFile::kCopySuffix}) {
        // Removes the data file and both of its companions, so Load finds no balances at all.
        ASSERT_TRUE(sys::RemoveFile(DataFile() + companion)) << "no file, as on a fresh terminal";
    }
    EXPECT_FALSE(bounded->Load());
    // The missing balance starts at 0, and Both's lower bound raises it to 5.
    EXPECT_EQ(bounded->Balance("Both"), 5);
}

// --- The file -------------------------------------------------------------------------------------

TEST_F(GameSettingsFileTest, SavedBalancesLoadBack) {
    auto settings = MakeGame();
    settings->SetBalance("Main", -1234.5f);
    settings->SetBalance("Cashpot", 987.25f);
    ASSERT_TRUE(settings->Save());

    auto loaded = MakeGame();
    EXPECT_TRUE(loaded->Load());
    EXPECT_EQ(loaded->Balance("Main"), -1234.5f);
    EXPECT_EQ(loaded->Balance("Cashpot"), 987.25f);
    // A successful load runs no reset action.
    EXPECT_EQ(cashpotRestarts, 0);
}

TEST_F(GameSettingsFileTest, MissingFileResetsTheCashpotOnly) {
    std::vector<std::string> resets;
    GameVariableDefinition counted = Variable("Counted");
    counted.resetAction = [&resets](const std::string& name) { resets.push_back(name); };
    GameVariableDefinition other = counted;
    other.name = "Other";
    auto custom = Make({"Test", {Section({counted, Variable("Silent"), other}), Section({counted})}});
    EXPECT_FALSE(custom->Load());
    // Every variable with a reset action runs it, in section then slot order. Silent has none, and
    // section 1's Counted runs again.
    EXPECT_EQ(resets, (std::vector<std::string>{"Counted", "Other", "Counted"}));

    auto settings = MakeGame();
    EXPECT_FALSE(settings->Load());
    EXPECT_EQ(cashpotRestarts, 1);  // the shared routine acts on "Cashpot" only
}

// The game binds its cashpot restart once its own objects exist: the bound action runs in place of
// the definition's, for a load that found no balances only.
TEST_F(GameSettingsFileTest, ResetActionBoundAfterCreationReplacesTheDefinitions) {
    auto settings = MakeGame();
    std::vector<std::string> resets;
    const auto bound = [&resets](const std::string& name) { resets.push_back(name); };
    // Binding fails for a name not in the definition and for the empty name, and succeeds whatever
    // the case.
    EXPECT_FALSE(settings->BindResetAction("Jackpot", bound));
    EXPECT_FALSE(settings->BindResetAction("", bound));
    EXPECT_TRUE(settings->BindResetAction("CASHPOT", bound));

    EXPECT_FALSE(settings->Load());
    EXPECT_EQ(resets, std::vector<std::string>{"Cashpot"});
    EXPECT_EQ(cashpotRestarts, 0);
    ASSERT_TRUE(settings->Save());
    EXPECT_TRUE(settings->Load());
    // The second load finds the saved file, so the bound action does not run again.
    EXPECT_EQ(resets.size(), 1u);
}

TEST_F(GameSettingsFileTest, DestructorSavesOnceMore) {
    auto settings = MakeGame();
    settings->SetBalance("Main", 321);
    settings.reset();
    auto loaded = MakeGame();
    EXPECT_TRUE(loaded->Load());
    EXPECT_EQ(loaded->Balance("Main"), 321);
}

TEST_F(GameSettingsFileTest, FileLayoutIsHeaderKeyAndScrambledCheckTextAndBalances) {
    auto settings = MakeGame();
    settings->SetBalance("Main", 1500.75f);
    settings->SetBalance("Cashpot", -20);

    RandomGenerator expected(services.Generator().State());
    ASSERT_TRUE(settings->Save());
    const std::vector<uint8_t> bytes = test::ReadBytes(DataFile());

    // Replays the generator in the order Save draws from it: key length, start, then each key
    // byte.
    const uint32_t keyLength = 32 + expected.Next(224);
    const uint32_t position = expected.Next(keyLength);
    std::vector<uint8_t> key(keyLength);
    for (uint8_t& byte : key) byte = static_cast<uint8_t>(expected.Next(256));

    // 8 header bytes plus the key, the 32-byte check text and 16 × 64 × 4 balance bytes.
    ASSERT_EQ(bytes.size(), 8 + keyLength + kCheckLength + kBalanceBytes);
    const FileImage image = Decode(bytes);
    EXPECT_EQ(image.position, position);
    EXPECT_EQ(GetU32(bytes, 4), keyLength);
    EXPECT_EQ(image.key, key);
    // The check text is the product name, padded with zeros to 32 bytes.
    EXPECT_EQ(image.checkText, std::string("Wyndale") + std::string(kCheckLength - 7, '\0'));
    ASSERT_EQ(image.balances.size(), kBalanceCount);
    EXPECT_EQ(image.balances[0], 1500.75f);
    EXPECT_EQ(image.balances[1], -20);
    for (size_t i = 2; i < kBalanceCount; ++i) ASSERT_EQ(image.balances[i], 0) << i;
    // The plain name must not show through: the check text really is scrambled.
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), image.checkText.begin(), image.checkText.begin() + 7),
              bytes.end());
}

TEST_F(GameSettingsFileTest, BalancesAreSectionMajor) {
    // The check text "Test" matches the definition's product name. Balances load by (section,
    // slot) even though the definition declares no sections.
    FileImage image{5, KeyOfLength(40), "Test"};
    image.balances[1 * GameSettingsFile::kSlots + 2] = 12;
    // Index section × kSlots + slot. Swapping the two would put 12 at (2, 1), which the last check
    // rules out.
    image.balances[15 * GameSettingsFile::kSlots + 63] = 34;
    test::WriteUnrecordedFile(DataFile(), Encode(image));
    auto settings = Make({"Test", {}});
    ASSERT_TRUE(settings->Load());
    EXPECT_EQ(settings->Balance(1, 2), 12);
    EXPECT_EQ(settings->Balance(15, 63), 34);
    EXPECT_EQ(settings->Balance(2, 1), 0);
}

TEST_F(GameSettingsFileTest, TwoSavesOfTheSameBalancesDifferButLoadAlike) {
    auto settings = MakeGame();
    settings->SetBalance("Main", 2500);
    settings->SetBalance("Cashpot", 333.5f);
    ASSERT_TRUE(settings->Save());
    const auto first = test::ReadBytes(DataFile());
    ASSERT_TRUE(settings->Save());
    const auto second = test::ReadBytes(DataFile());
    // Each save draws a new key and start, so the bytes differ while the plain contents are the
    // same.
    EXPECT_NE(first, second);

    for (const auto& bytes : {first, second}) {
        test::WriteUnrecordedFile(DataFile(), bytes);
        auto loaded = MakeGame();
        EXPECT_TRUE(loaded->Load());
        EXPECT_EQ(loaded->Balance("Main"), 2500);
        EXPECT_EQ(loaded->Balance("Cashpot"), 333.5f);
    }
}

TEST_F(GameSettingsFileTest, FileOfAnotherProductIsIgnoredAndTheCashpotReset) {
    GameSettingsDefinition other = wyndale::MakeGameSettingsDefinition({});
    // A different product name changes the stored check text, so the game's load must reject the
    // file.
    other.productName = "Glenmoor";
    auto foreign = Make(other);
    foreign->SetBalance("Main", 800);
    foreign->SetBalance("Cashpot", 90);
    ASSERT_TRUE(foreign->Save());
    foreign.reset();

    auto settings = MakeGame();
    EXPECT_FALSE(settings->Load());
    EXPECT_EQ(settings->Balance("Main"), 0);
    EXPECT_EQ(settings->Balance("Cashpot"), 0);
    EXPECT_EQ(cashpotRestarts, 1);
}

TEST_F(GameSettingsFileTest, CheckTextComparesAsZeroTerminatedText) {
    struct Case {
        std::string stored;
        bool accepted;
    };
    // Only the bytes up to the first zero count, and they must match exactly: case, a shorter
    // prefix and a longer text all fail.
    const Case cases[] = {
        {"Wyndale", true},
        {std::string("Wyndale\0junk", 12), true},  // what follows the terminator does not count
        {"wyndale", false},
        {"Wyndal", false},
        {"Wyndale2", false},
        {"", false},
    };
    auto settings = MakeGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        FileImage image{3, KeyOfLength(64), c.stored};
        image.balances[0] = 42;
        test::WriteUnrecordedFile(DataFile(), Encode(image));
        EXPECT_EQ(settings->Load(), c.accepted);
        EXPECT_EQ(settings->Balance("Main"), c.accepted ? 42 : 0);
    }
}

TEST_F(GameSettingsFileTest, KeyLengthAndStartMustDescribeAPlaceInTheKey) {
    struct Case {
        uint32_t position;
        size_t keyLength;
        bool accepted;
    };
    // Accepted files have a key length from 32 to 255 and a start below that length. A length of
    // 0, 31 or 256 fails, and so does a start of 32 in a 32-byte key.
    const Case cases[] = {
        {0, 32, true},   {31, 32, true},  {254, 255, true}, {0, 0, false},
        {0, 31, false},  {0, 256, false}, {32, 32, false},  {0xFFFFFFFF, 100, false},
    };
    auto settings = MakeGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "P " << c.position << " L " << c.keyLength);
        FileImage image{c.position, KeyOfLength(c.keyLength), "Wyndale"};
        image.balances[1] = 17;
        test::WriteUnrecordedFile(DataFile(), Encode(image));
        EXPECT_EQ(settings->Load(), c.accepted);
        EXPECT_EQ(settings->Balance("Cashpot"), c.accepted ? 17 : 0);
    }
}

TEST_F(GameSettingsFileTest, HugeKeyLengthIsRejectedWithoutReadingOn) {
    std::vector<uint8_t> bytes;
    PutU32(bytes, 0);
    // Claims a key far longer than the 64 bytes present. Load must fail and reset rather than go
    // on reading.
    PutU32(bytes, 0xFFFFFFFF);
    bytes.resize(64, 0xAB);
    auto settings = MakeGame();
    ExpectRejected(*settings, bytes);
}

TEST_F(GameSettingsFileTest, EveryTruncationIsRejected) {
    FileImage image{7, KeyOfLength(33), "Wyndale"};
    image.balances[0] = 5;
    image.balances[kBalanceCount - 1] = 6;
    const std::vector<uint8_t> whole = Encode(image);
    auto settings = MakeGame();
    // Every prefix of a valid 4169-byte file must fail. The loop stops at the first failure rather
    // than report thousands.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        ExpectRejected(*settings, std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        if (HasFailure()) break;
    }
    test::WriteUnrecordedFile(DataFile(), whole);
    EXPECT_TRUE(settings->Load());
    EXPECT_EQ(settings->Balance(15, 63), 6);
}

TEST_F(GameSettingsFileTest, TrailingBytesAreIgnored) {
    FileImage image{0, KeyOfLength(32), "Wyndale"};
    image.balances[0] = 9;
    std::vector<uint8_t> bytes = Encode(image);
    // 1000 bytes beyond the last balance don't stop the load.
    bytes.insert(bytes.end(), 1000, 0xEE);
    test::WriteUnrecordedFile(DataFile(), bytes);
    auto settings = MakeGame();
    EXPECT_TRUE(settings->Load());
    EXPECT_EQ(settings->Balance("Main"), 9);
}

TEST_F(GameSettingsFileTest, RandomFilesAreRejectedWithoutHarm) {
    std::mt19937 random(20110301);
    auto settings = MakeGame();
    // The sizes straddle whole-file sizes. With the header, key and body, a whole file is 4168 to
    // 4391 bytes, so 4200 can look whole while 4500 is long.
    for (size_t size : {1u, 4u, 8u, 9u, 40u, 300u, 4200u, 4500u, 9000u}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<uint8_t> bytes(size);
            for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
            // Odd rounds get a header with a valid key length and start, so rejection must come
            // from the check text rather than the header.
            if (round % 2 == 1 && size >= 8) {  // a plausible header over random contents
                const uint32_t keyLength = 32 + random() % 224;
                std::vector<uint8_t> header;
                PutU32(header, random() % keyLength);
                PutU32(header, keyLength);
                std::copy(header.begin(), header.end(), bytes.begin());
            }
            SCOPED_TRACE(testing::Message() << "size " << size << " round " << round);
            ExpectRejected(*settings, bytes);
        }
    }
}

TEST_F(GameSettingsFileTest, NonFiniteStoredBalancesLoadAsZero) {
    FileImage image{1, KeyOfLength(50), "Wyndale"};
    image.balances[0] = std::numeric_limits<float>::quiet_NaN();
    image.balances[1] = std::numeric_limits<float>::infinity();
    image.balances[2] = 8;
    test::WriteUnrecordedFile(DataFile(), Encode(image));
    auto settings = MakeGame();
    EXPECT_TRUE(settings->Load());
    // NaN and infinity load as 0 without failing the load. The finite third slot is kept.
    EXPECT_EQ(settings->Balance("Main"), 0);
    EXPECT_EQ(settings->Balance("Cashpot"), 0);
    EXPECT_EQ(settings->Balance(0, 2), 8);
}

TEST_F(GameSettingsFileTest, LoadClearsEarlierBalances) {
    FileImage image{0, KeyOfLength(32), "Wyndale"};
    image.balances[0] = 10;
    test::WriteUnrecordedFile(DataFile(), Encode(image));
    auto settings = Make({"Wyndale", {Section({Variable("Main"), Variable("Cashpot")})}});
    settings->SetBalance("Cashpot", 55);
    // The file's zero for Cashpot replaces the 55 set before, so Load starts from its stored
    // values rather than keeping earlier ones.
    EXPECT_TRUE(settings->Load());
    EXPECT_EQ(settings->Balance("Main"), 10);
    EXPECT_EQ(settings->Balance("Cashpot"), 0);
}

TEST_F(GameSettingsFileTest, SaveFailsWhenTheFileCannotBeWritten) {
    // A folder at the file's path makes the write impossible, so Save returns false.
    ASSERT_TRUE(sys::MakeDirectory(DataFile()));  // a folder stands where the file would go
    auto settings = MakeGame();
    EXPECT_FALSE(settings->Save());
}

}  // namespace
}  // namespace tavn
