/*
 * Checks how the game's creation record is merged with the built-in entries and User.ini: the
 * fullscreen, colour-depth and screen-size words and codes, the merged result for each case, the
 * scale between design and device sizes, and the cursor choice. Each merge case builds its own
 * EnvironmentRig from its User.ini text and built-in bytes, then merges a fresh copy of the same
 * record.
 */
#include "core/CreationMerge.h"
#include "core/DesignScaling.h"
#include "EnvironmentRig.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

using test::BuiltInBytes;
using test::EnvironmentRig;

EngineCreationParameters GameRecord() {
    // Driver 4 and Reserved 7 let the cases tell the record's own values from merged ones;
    // Reserved reads 0 after a full-screen merge.
    EngineCreationParameters record{};
    record.DriverType = 4;
    record.DesignWidth = record.WindowWidth = 800;
    record.DesignHeight = record.WindowHeight = 600;
    record.Reserved = 7;
    return record;
}

TEST(CreationMergeTest, FullscreenWordsSayYesOnlyAsLeadingPartsOfYesWords) {
    // Non-empty words that, ignoring case, begin a yes word pass, so "ye" and "y" do; "yess" and
    // "10" run past one, and the empty word fails.
    for (const char* yes : {"yes", "YES", "y", "On", "1", "ye"}) EXPECT_TRUE(FullscreenWordSaysYes(yes)) << yes;
    for (const char* no : {"no", "0", "nil", "off", "n", "", "zero", "Z", "yess", "true", "10", "of"}) {
        EXPECT_FALSE(FullscreenWordSaysYes(no)) << no;
    }
}

TEST(CreationMergeTest, BppWordsChooseSixteenBeforeThirtyTwo) {
    // The word is tried against 16 first, so the empty word and "1" give 16 and "3" gives 32,
    // while a word longer than either ("160") or matching neither gives nothing.
    const struct {
        const char* word;
        std::optional<int32_t> bits;
    } cases[] = {{"", 16}, {"1", 16}, {"16", 16}, {"3", 32}, {"32", 32}, {"24", std::nullopt}, {"160", std::nullopt},
                 {"bits", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ColourBitsOfWord(c.word), c.bits) << c.word;
}

TEST(CreationMergeTest, ScreenSizeCodesOneToEight) {
    const struct {
        int code;
        int width, height;
    } cases[] = {{1, 160, 120}, {2, 320, 240}, {3, 640, 480}, {4, 800, 600}, {5, 1024, 768}, {6, 1280, 768},
                 {7, 1280, 1024}, {8, 1650, 1050}};
    for (const auto& c : cases) {
        const auto size = ScreenSizeOfCode(c.code);
        ASSERT_TRUE(size) << c.code;
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
    // Codes outside 1 to 8 give no size.
    EXPECT_FALSE(ScreenSizeOfCode(0));
    EXPECT_FALSE(ScreenSizeOfCode(9));
}

// The merged copy for one User.ini text and set of built-in entries.
struct MergeCase {
    const char* what;
    std::string userIni;
    // Pairs of entry and value passed to BuiltInBytes; any entry not listed stays 0.
    std::vector<std::pair<int, int>> builtIn;
    int32_t driver;
    // In these cases this is true only when built-in entry 1 supplies the driver.
    bool chosenByTerminal;
    int32_t width, height;
    bool fullscreen;
    int32_t colourBits;
};

TEST(CreationMergeTest, MergesTheRecordWithBuiltInEntriesAndUserIni) {
    // Built-in entry 1 replaces the driver, 2 gives a screen-size code, 3 gives the colour depth,
    // and 4 overrides User.ini's fullscreen word; a [bpp] line applies after entry 3, but one it
    // cannot read leaves entry 3's depth.
    const MergeCase cases[] = {
        {"record alone", "", {}, 4, false, 800, 600, false, 32},
        {"built-in 1 names the driver", "", {{1, 7}}, 7, true, 800, 600, false, 32},
        {"built-in 2 code 8", "", {{2, 8}}, 4, false, 1650, 1050, false, 32},
        {"built-in 2 out of range", "", {{2, 9}}, 4, false, 800, 600, false, 32},
        {"fullscreen yes", "[fullscreen]=[yes]\n", {}, 4, false, 800, 600, true, 32},
        {"fullscreen lone y", "[fullscreen]=[y]\n", {}, 4, false, 800, 600, true, 32},
        {"fullscreen empty", "[fullscreen]=[]\n", {}, 4, false, 800, 600, false, 32},
        {"built-in 4 of 2 forces a window", "[fullscreen]=[yes]\n", {{4, 2}}, 4, false, 800, 600, false, 32},
        {"built-in 4 of 1 forces full screen", "[fullscreen]=[no]\n", {{4, 1}}, 4, false, 800, 600, true, 32},
        {"built-in 3 of 2 is 16 bits", "", {{3, 2}}, 4, false, 800, 600, false, 16},
        {"bpp after built-in 3", "[bpp]=[32]\n", {{3, 2}}, 4, false, 800, 600, false, 32},
        {"empty bpp is 16 bits", "[bpp]=[]\n", {{3, 1}}, 4, false, 800, 600, false, 16},
        {"unknown bpp leaves built-in 3", "[bpp]=[24]\n", {{3, 2}}, 4, false, 800, 600, false, 16},
    };
    for (const MergeCase& c : cases) {
        // Each case gets its own rig, so its User.ini and built-in block do not carry over into
        // the next.
        EnvironmentRig rig(c.userIni, BuiltInBytes(c.builtIn));
        EngineCreationParameters record = GameRecord();
        // Set to true so the cases can check that merging clears both.
        record.ShowVideoLine = record.Spare1 = true;
        const MergedCreation merged = MergeCreationParameters(record, rig.settings);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(merged.parameters.DriverType, c.driver);
        EXPECT_EQ(merged.driverChosenByTerminal, c.chosenByTerminal);
        EXPECT_EQ(merged.width, c.width);
        EXPECT_EQ(merged.height, c.height);
        EXPECT_EQ(merged.parameters.Fullscreen, c.fullscreen);
        EXPECT_EQ(merged.parameters.Reserved, c.fullscreen ? 0 : 7);
        EXPECT_EQ(merged.parameters.ColourBits, c.colourBits);
        EXPECT_FALSE(merged.parameters.ShowVideoLine);
        EXPECT_FALSE(merged.parameters.Spare1);
        EXPECT_EQ(merged.parameters.WindowWidth, 800);  // the record's own size stays
    }
}

TEST(CreationMergeTest, DesignScalingFollowsTheDeviceSize) {
    // A 1650x1050 device against an 800x600 design scales by 2.0625 across and 1.75 down, with the
    // inverse factors for the way back.
    const DesignScaling large = DesignScaling::Between(800, 600, 1650, 1050);
    EXPECT_TRUE(large.needed);
    EXPECT_FLOAT_EQ(large.toDeviceX, 1650.0f / 800.0f);
    EXPECT_FLOAT_EQ(large.toDeviceY, 1.75f);
    EXPECT_FLOAT_EQ(large.toDesignX, 800.0f / 1650.0f);
    EXPECT_FLOAT_EQ(large.toDesignY, 600.0f / 1050.0f);
    const DesignScaling same = DesignScaling::Between(800, 600, 800, 600);
    EXPECT_FALSE(same.needed);
    EXPECT_FLOAT_EQ(same.toDeviceX, 1.0f);
    // A 0x0 device still reports scaling as needed but keeps factors of 1.
    const DesignScaling closed = DesignScaling::Between(800, 600, 0, 0);
    EXPECT_TRUE(closed.needed);
    EXPECT_FLOAT_EQ(closed.toDeviceX, 1.0f);  // no device: no division by zero
}

TEST(CreationMergeTest, CursorRule) {
    // Full screen hides the cursor for protocols 1 and 6 and leaves it alone for 0, -1 and 7; in a
    // window at protocol 3 the cursor shows unless the setting is "no" or the one-byte value, and
    // protocol 0 leaves it alone.
    const struct {
        bool fullscreen;
        int protocol;
        std::optional<std::string> showCursor;
        CursorChoice choice;
    } cases[] = {
        {true, 1, std::nullopt, CursorChoice::Hide},   {true, 6, std::nullopt, CursorChoice::Hide},
        {true, 0, std::nullopt, CursorChoice::Leave},  {true, -1, std::nullopt, CursorChoice::Leave},
        {true, 7, std::nullopt, CursorChoice::Leave},  {false, 3, std::nullopt, CursorChoice::Show},
        {false, 3, "\x01", CursorChoice::Hide},        {false, 3, "no", CursorChoice::Hide},
        {false, 0, "0", CursorChoice::Leave},          {false, 3, "yes", CursorChoice::Show},
        {false, 3, "", CursorChoice::Show},            {false, 3, "1", CursorChoice::Show},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseCursor(c.fullscreen, c.protocol, c.showCursor), c.choice)
            << c.fullscreen << " " << c.protocol << " " << c.showCursor.value_or("(none)");
    }
}

}  // namespace
}  // namespace tavn
