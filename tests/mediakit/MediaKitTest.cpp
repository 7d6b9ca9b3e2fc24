// The built wyndale-mediakit end to end on a small deal budget, and the archives the build put in
// the run folder: each archive opens with the configured password through the engine's RAR
// reader and answers every name the game asks for with that member; deck files re-solve to their
// numbers; the password never shows in what the kit prints.
#include "GameMembers.h"
#include "MediaKit.h"
#include "TableauRules.h"
#include "TerminalConfig.h"
#include "decks/DeckGrader.h"
#include "decks/DeckSolver.h"
#include "fonts/FontShelf.h"

#include "archive/ArchiveMember.h"
#include "support/ProgramRun.h"
#include "support/TestFolder.h"
#include "sys/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace wyndale::mediakit {
namespace {

// The configuration in the source tree. The kit run gets it through --config, and ArchivePassword
// reads the same file, so the archives and the checks use one password.
const std::string kConfig = std::string(WYNDALE_SOURCE_DIR) + "/config/terminal.conf";

// A configuration that cannot be read is recorded as a non-fatal failure carrying the reader's
// error, and the function then returns an empty string.
std::string ArchivePassword() {
    std::string error;
    const auto config = tools::ReadTerminalConfig(kConfig, error);
    EXPECT_TRUE(config.has_value()) << error;
    return config ? config->archivePassword : std::string();
}

// The names go into a set, so comparisons with the game's lists ignore listing order and duplicate
// names collapse.
std::set<std::string> Listed(const std::string& archive, const std::string& password) {
    std::set<std::string> names;
    for (const tavn::ListedMember& member : tavn::ListRarMembers(archive, password)) names.insert(member.name);
    return names;
}

// Copies the bytes one for one into a string, without any decoding.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Every deal of every deck file in the archive re-solves to the file's number and its move line
// clears with that count; returns the deals per file.
std::vector<size_t> CheckDeckFiles(const std::string& archive, const std::string& password) {
    std::vector<size_t> counts;
    // One solver is reused for every deal of every file.
    DeckSolver solver;
    // File N must hold only deals whose best remaining count is N. For example, every deal in file
    // 3 leaves three cards at best.
    for (int number = 1; number <= kDeckFiles; ++number) {
        SCOPED_TRACE(DeckGrader::DeckFileName(number));
        const auto member = tavn::ExtractRarMember(archive, DeckGrader::DeckFileName(number), password);
        // EXPECT, not ASSERT, so a missing member is recorded and the loop still goes on to the
        // later files.
        EXPECT_TRUE(member.Found());
        const std::string text = Text(member.bytes);
        const std::vector<Deal> deals = test::ReadDeals(text);
        for (size_t d = 0; d < deals.size(); ++d) {
            // There are two separate checks per deal: the solver must reach the number again, and
            // the move line stored in the file must replay to that same count.
            const Solution solution = solver.Solve(deals[d]);
            EXPECT_EQ(solution.bestRemaining, number) << "deal " << d;
            std::vector<int> moves;
            EXPECT_TRUE(test::ParseMoveLine(test::MoveLine(text, d), moves));
            EXPECT_EQ(test::ReplayMoves(deals[d], moves), number) << "deal " << d;
        }
        // A count is pushed for every file, even after a failure, so the caller's size check
        // against kDeckFiles still holds.
        counts.push_back(deals.size());
    }
    return counts;
}

// The kit runs once for the whole suite. Every test reads the archives of that one run, and each
// test first asserts that the exit code was 0.
class MediaKitRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new tavn::test::TestFolder;
        // The relative "stage" and "out" folders are read back through folder->File, which is the
        // kit's working folder. With --deals-per-file 2, DeckFilesResolveToTheirNumbers expects
        // exactly two deals in each level deck file. --seed 4 fixes the output.
        run = new tavn::test::ProgramRun(tavn::test::RunProgram(
            "wyndale-mediakit", "--config " + tavn::test::ShellQuoted(kConfig) +
                                    " --stage stage --out out --seed 4 --deals-per-file 2 --rare-minimum 0"));
    }
    // These are deleted in the reverse order of creation: the run first, then its folder.
    static void TearDownTestSuite() {
        delete run;
        delete folder;
    }

    static std::string Archive(const char* name) { return folder->File(std::string("out/") + name); }

    static tavn::test::TestFolder* folder;  // the kit's working folder for the whole suite
    static tavn::test::ProgramRun* run;     // the one run of the kit
    // This is a non-static member, so the password is read again for each test object.
    const std::string password = ArchivePassword();
};

// Both stay null until SetUpTestSuite creates them.
tavn::test::TestFolder* MediaKitRunTest::folder = nullptr;
tavn::test::ProgramRun* MediaKitRunTest::run = nullptr;

TEST_F(MediaKitRunTest, MakesTheThreeArchivesAndPrintsTheSolverFiguresButNeverThePassword) {
    ASSERT_EQ(run->exitCode, 0) << run->err;
    EXPECT_NE(run->out.find("deals/s"), std::string::npos);
    EXPECT_NE(run->out.find("best remaining count"), std::string::npos);
    // With an empty password, find would return 0 and std::search would return begin, so the
    // checks below would fail for no reason. The test stops here instead.
    ASSERT_FALSE(password.empty());
    EXPECT_EQ(run->out.find(password), std::string::npos);
    EXPECT_EQ(run->err.find(password), std::string::npos);
    for (const char* archive : {MediaKit::kDataArchive, MediaKit::kDeckArchive, MediaKit::kSoundArchive}) {
        // The read limit is 64u << 20 = 67,108,864 bytes (64 MiB).
        const auto bytes = tavn::sys::ReadFileBytes(Archive(archive), 64u << 20);
        ASSERT_TRUE(bytes.has_value()) << archive;
        // The password's bytes must appear nowhere in the archive file.
        EXPECT_EQ(std::search(bytes->begin(), bytes->end(), password.begin(), password.end()), bytes->end()) << archive;
    }
}

TEST_F(MediaKitRunTest, ArchivesHoldEveryMemberTheGameNames) {
    ASSERT_EQ(run->exitCode, 0) << run->err;
    // The sound and deck archives must match the game's lists exactly. The data archive only has
    // to contain the fonts and the licence member.
    EXPECT_EQ(Listed(Archive(MediaKit::kSoundArchive), password), test::GameSoundMembers());
    EXPECT_EQ(Listed(Archive(MediaKit::kDeckArchive), password), test::GameDeckMembers());
    const std::set<std::string> data = Listed(Archive(MediaKit::kDataArchive), password);
    for (const std::string& font : test::GameFontMembers()) EXPECT_TRUE(data.count(font)) << font;
    EXPECT_TRUE(data.count(FontShelf::kLicenceMember));
}

TEST_F(MediaKitRunTest, EachNameTheGameAsksForFindsItsOwnMember) {
    ASSERT_EQ(run->exitCode, 0) << run->err;
    struct Group {
        const char* archive;
        const char* stage;
        std::set<std::string> names;
    };
    // Each archive is paired with the staging subfolder its members came from.
    const Group groups[] = {{MediaKit::kSoundArchive, "Sounds", test::GameSoundMembers()},
                            {MediaKit::kDeckArchive, "data5", test::GameDeckMembers()},
                            {MediaKit::kDataArchive, "data", test::GameFontMembers()}};
    for (const Group& group : groups) {
        for (const std::string& name : group.names) {
            SCOPED_TRACE(name);
            const auto member = tavn::ExtractRarMember(Archive(group.archive), name, password);
            // ASSERT inside the loop ends the whole test at the first member that cannot be found.
            ASSERT_TRUE(member.Found());
            // The extracted bytes must equal the staged file, which proves each name maps to its
            // own content and not just to some member.
            EXPECT_EQ(member.bytes, tavn::test::ReadBytes(folder->File("stage/" + std::string(group.stage) + "/" + name)));
        }
    }
}

TEST_F(MediaKitRunTest, FontsAreOpenTypeFiles) {
    ASSERT_EQ(run->exitCode, 0) << run->err;
    for (const std::string& name : test::GameFontMembers()) {
        SCOPED_TRACE(name);
        const auto member = tavn::ExtractRarMember(Archive(MediaKit::kDataArchive), name, password);
        ASSERT_TRUE(member.Found());
        // At least four bytes are needed before the tag is built from begin() + 4.
        ASSERT_GE(member.bytes.size(), 4u);
        const std::string tag(member.bytes.begin(), member.bytes.begin() + 4);
        // These are the OpenType sfnt version tags: "OTTO" for CFF outlines, 00 01 00 00 for
        // TrueType outlines, and "true" for the Apple TrueType variant.
        EXPECT_TRUE(tag == "OTTO" || tag == std::string("\0\1\0\0", 4) || tag == "true") << tag;
    }
}

TEST_F(MediaKitRunTest, AWrongPasswordOpensNothing) {
    ASSERT_EQ(run->exitCode, 0) << run->err;
    // The same extraction call, given a wrong password, must report the member as not found and
    // hand back no bytes.
    const auto member = tavn::ExtractRarMember(Archive(MediaKit::kSoundArchive), "drum.wav", "not the password");
    EXPECT_FALSE(member.Found());
    EXPECT_TRUE(member.bytes.empty());
}

TEST_F(MediaKitRunTest, DeckFilesResolveToTheirNumbers) {
    ASSERT_EQ(run->exitCode, 0) << run->err;
    const std::vector<size_t> counts = CheckDeckFiles(Archive(MediaKit::kDeckArchive), password);
    ASSERT_EQ(counts.size(), size_t{kDeckFiles});
    // Only files 1 to kLevelDeckFiles must hold exactly the two deals the run asked for. The
    // remaining files are only checked through CheckDeckFiles.
    for (int number = 1; number <= kLevelDeckFiles; ++number) EXPECT_EQ(counts[number - 1], 2u) << number;
}

TEST(MediaKitUsageTest, BadArgumentsAndAMissingConfigurationFail) {
    tavn::test::TestFolder folder;
    struct Case {
        std::string arguments;
        int exitCode;
    };
    // The cases are: no arguments, no --out, a seed that is not a number, zero workers, and a
    // configuration file that does not exist. Bad arguments exit with 2, and the missing
    // configuration exits with 1.
    const Case cases[] = {
        {"", 2},
        {"--config " + tavn::test::ShellQuoted(kConfig) + " --stage stage", 2},
        {"--config " + tavn::test::ShellQuoted(kConfig) + " --stage stage --out out --seed x", 2},
        {"--config " + tavn::test::ShellQuoted(kConfig) + " --stage stage --out out --workers 0", 2},
        {"--config missing.conf --stage stage --out out", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(tavn::test::RunProgram("wyndale-mediakit", c.arguments).exitCode, c.exitCode);
    }
    // None of the failing runs may leave a data archive behind in the test folder.
    EXPECT_FALSE(tavn::sys::CanOpenForReading(folder.File("out/data.fsp")));
}

// The archives the build made. Skipped in a build that has not made them (for example when only
// the test programs were built).
TEST(ShippedArchivesTest, EveryDeckFileIsFullAndEveryDealResolvesToItsNumber) {
    // The build's run folder, where the shipped archives are expected.
    const std::string runFolder = WYNDALE_RUN_DIR;
    const std::string decks = runFolder + "/" + MediaKit::kDeckArchive;
    if (!tavn::sys::CanOpenForReading(decks)) GTEST_SKIP() << "the build has not made " << decks;
    const std::string password = ArchivePassword();
    EXPECT_EQ(Listed(runFolder + "/" + MediaKit::kSoundArchive, password), test::GameSoundMembers());
    const std::set<std::string> data = Listed(runFolder + "/" + MediaKit::kDataArchive, password);
    for (const std::string& font : test::GameFontMembers()) EXPECT_TRUE(data.count(font)) << font;
    const std::vector<size_t> counts = CheckDeckFiles(decks, password);
    ASSERT_EQ(counts.size(), size_t{kDeckFiles});
    for (int number = 1; number <= kDeckFiles; ++number) {
        // Files numbered up to kLevelDeckFiles need at least 200 deals each. Any file above that
        // needs at least 2.
        EXPECT_GE(counts[number - 1], number <= kLevelDeckFiles ? 200u : 2u) << number;
    }
}

}  // namespace
}  // namespace wyndale::mediakit
