/*
 * Tests SettingsStore over a User.ini in a test folder and an encoded built-in block: which lines
 * count as settings, case-insensitive prefix lookup, numbered built-in entries, rewriting the file
 * when the store is destroyed, and the error mode it lends the services. BuiltInEntries encoding
 * is also checked directly: the scrambling and the limits of decoding.
 */
#include "persist/SettingsStore.h"

#include "base/SystemServices.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavn {
namespace {

using Kind = SettingsStore::Kind;
using test::FakeClock;
using test::TestFolder;

// A 70-byte start marker, a 30-byte end marker and the scramble key; the BuiltInEntries tests
// index the block by these lengths.
const BuiltInBlockFormat kFormat{std::string(70, '<'), std::string(30, '>'), "Key-Of-11ch"};

class SettingsStoreTest : public ::testing::Test {
protected:
    // A store over the given User.ini text and built-in values.
    SettingsStore& Open(const std::string& userIni, const std::vector<std::string>& builtIn = {}) {
        test::WriteText(folder.File("User.ini"), userIni);
        block = BuiltInEntries::Encode(builtIn, kFormat);
        store.emplace(services, block, kFormat);
        return *store;
    }

    TestFolder folder;
    FakeClock clock;
    SystemServices services{clock};
    std::vector<uint8_t> block;
    std::optional<SettingsStore> store;
};

TEST_F(SettingsStoreTest, ReadsSettingLinesAndSkipsEverythingElse) {
    SettingsStore& settings = Open(
        "   [fullscreen]=[yes]\r\n"
        "rem [skipped]=[1]\n"
        "// [skipped]=[2]\n"
        "\\\\ [skipped]=[3]\n"
        "REM[remkey]=[read]\n"
        "[PriceOfPlay]\n"
        "]bad[=[4]\n"
        "[]=[]\n"
        "\n"
        "[Window Coords] = [112,80] trailing\n");
    const struct {
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"fullscreen", "yes"}, {"skipped", std::nullopt}, {"remkey", "read"}, {"PriceOfPlay", std::nullopt},
        {"bad", std::nullopt}, {"Window Coords", "112,80"},
    };
    for (const auto& c : cases) EXPECT_EQ(settings.Lookup(c.key, Kind::Text), c.value) << c.key;
    EXPECT_EQ(settings.TextCount(), 4u);  // fullscreen, remkey, the empty key, Window Coords
}

TEST_F(SettingsStoreTest, LookupMatchesStoredKeysBeginningWithTheRequestIgnoringCase) {
    // A stored key matches when it begins with the request, ignoring case. The earliest matching
    // line wins, so PRICEOFPLAY's 200 beats the later 100, and "Short" does not match the longer
    // request.
    SettingsStore& settings = Open("[FullScreenMode]=[first]\n[PRICEOFPLAY]=[200]\n[PriceOfPlay]=[100]\n[Short]=[s]\n");
    EXPECT_EQ(settings.Lookup("fullscreen", Kind::Text), "first");
    EXPECT_EQ(settings.Lookup("PriceOfPlay", Kind::Text), "200");
    EXPECT_EQ(settings.Lookup("PRICEOFPLAY", Kind::Text), "200");
    EXPECT_EQ(settings.Lookup("ShortAndLonger", Kind::Text), std::nullopt);
    // The failed lookup just before leaves the last found value, "200", in place.
    EXPECT_EQ(settings.CurrentValue(), "200");
}

TEST_F(SettingsStoreTest, BuiltInEntriesAreNumberedAndKeptApartFromText) {
    std::vector<std::string> builtIn(11);
    // Entry i gets the single byte i + 1, so entries "1" to "11" hold bytes 1 to 11.
    for (int i = 0; i < 11; ++i) builtIn[i] = std::string(1, static_cast<char>(i + 1));
    SettingsStore& settings = Open("[1]=[text one]\n", builtIn);
    EXPECT_EQ(settings.BuiltInCount(), 11u);
    // Built-in names match exactly, not by prefix, and text key "1" is looked up separately from
    // built-in entry "1".
    EXPECT_EQ(settings.BuiltInFirstByte("1"), 1);  // entry "1", not "10" or "11"
    EXPECT_EQ(settings.BuiltInFirstByte("10"), 10);
    EXPECT_EQ(settings.BuiltInFirstByte("11"), 11);
    EXPECT_EQ(settings.BuiltInFirstByte("12"), std::nullopt);
    EXPECT_EQ(settings.Lookup("1", Kind::Text), "text one");
}

TEST_F(SettingsStoreTest, SetMovesTheEntryToTheEndAndExitRewritesTheFile) {
    Open("// operator notes\n[Window Coords]=[1,2]\n[fullscreen]=[no]\n[dup]=[a]\n[dup]=[b]\n");
    // Set formats its value printf-style, and a null key is refused.
    EXPECT_TRUE(store->Set("Window Coords", "%d,%d", 112, 80));
    EXPECT_FALSE(store->Set(nullptr, "x"));
    EXPECT_EQ(store->Lookup("dup", Kind::Text), "a");
    // Destroying the store writes the file: the comment line is dropped, both dup lines are kept,
    // and the changed entry moves to the end.
    store.reset();
    EXPECT_EQ(test::ReadText(folder.File("User.ini")),
              "[fullscreen]=[no]\n[dup]=[a]\n[dup]=[b]\n[Window Coords]=[112,80]\n");
}

TEST_F(SettingsStoreTest, LongLinesAreReadInPieces) {
    // "[k]=[" is five characters.
    const std::string longValue(SettingsStore::kMaxLineChars - 5, 'v');  // "[k]=[" and the value fill one piece
    SettingsStore& settings = Open("[k]=[" + longValue + "]\n[next]=[1]\n");
    EXPECT_EQ(settings.Lookup("k", Kind::Text), std::nullopt);  // its "]" falls into the next piece
    // The line after the split still parses, so reading in pieces does not lose the following
    // lines.
    EXPECT_EQ(settings.Lookup("next", Kind::Text), "1");
}

TEST_F(SettingsStoreTest, MissingUserIniGivesNoTextEntriesAndIsWrittenAtExit) {
    // No User.ini was written, so the store starts with no text entries.
    block = BuiltInEntries::Encode({std::string(1, '\0')}, kFormat);
    store.emplace(services, block, kFormat);
    EXPECT_EQ(store->TextCount(), 0u);
    store->Set("added", "%s", "yes");
    store.reset();
    EXPECT_EQ(test::ReadText(folder.File("User.ini")), "[added]=[yes]\n");
}

TEST_F(SettingsStoreTest, GivesTheServicesTheErrorModeOfEntryTenWhileItLives) {
    std::vector<std::string> shown;
    services.SetFatalPresenter([&](const std::string& line) { shown.push_back(line); });
    std::vector<std::string> builtIn(10, std::string(1, '\0'));
    // Byte 3 in entry ten (index 9) is what makes ErrorMode report kFatalErrorMode.
    builtIn[9] = std::string(1, '\3');
    EXPECT_EQ(Open("", builtIn).ErrorMode(), SystemServices::kFatalErrorMode);
    const std::string line = services.ReportError("CEng", "fatal while the store lives");
    // While the store lives, a reported error goes to the presenter and requests a quit.
    EXPECT_EQ(shown, std::vector{line});
    EXPECT_TRUE(services.QuitRequested());

    // Destroying the store takes the error mode back, so the next report reaches no presenter.
    store.reset();
    services.ReportError("CEng", "after the store");
    EXPECT_EQ(shown.size(), 1u) << "no error mode without the store";
}

TEST(BuiltInEntries, RoundTripWithTheKeyStreamRunningAcrossEntries) {
    // The values include an empty one and 300 bytes of 0xFF, so scrambled bytes must wrap around.
    const std::vector<std::string> values = {std::string(1, '\x07'), "two bytes", "", std::string(300, '\xFF')};
    const std::vector<uint8_t> block = BuiltInEntries::Encode(values, kFormat);
    EXPECT_EQ(BuiltInEntries::Decode(block, kFormat), values);
    // The second entry's bytes continue the key stream where the first left it (position 1).
    const size_t secondValue = 70 + 2 + 2 + 1 + 2;
    // The first entry used key position 0, so 't' is scrambled with key position 1; the uint8_t
    // cast wraps the sum.
    EXPECT_EQ(block[secondValue], static_cast<uint8_t>('t' + kFormat.scrambleKey[1]));
}

TEST(BuiltInEntries, DecodingStopsAtTheEndMarkerOrTheEndOfTheBlock) {
    std::vector<uint8_t> block = BuiltInEntries::Encode({"a", "b"}, kFormat);
    // The entry count is raised past the real two, but decoding still yields only what the block
    // holds.
    block[71] = 5;  // announce more entries than there are
    EXPECT_EQ(BuiltInEntries::Decode(block, kFormat), (std::vector<std::string>{"a", "b"}));
    // Removes the 30-byte end marker.
    block.resize(block.size() - 30);  // no end marker either
    EXPECT_EQ(BuiltInEntries::Decode(block, kFormat), (std::vector<std::string>{"a", "b"}));
    block[0] = 'x';  // no start marker: nothing
    EXPECT_TRUE(BuiltInEntries::Decode(block, kFormat).empty());
}

}  // namespace
}  // namespace tavn
