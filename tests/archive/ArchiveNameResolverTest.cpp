// The name resolver: loose files win, ".fsp::" and ".FSP::" name their archive, anything else is
// a member of the default archive; and the exported setter's limits.
#include "archive/ArchiveNameResolver.h"
#include "archive/ArmedArchive.h"
#include "support/TestFolder.h"
#include "sys/FileIo.h"

#include <gtest/gtest.h>

#include <string>

namespace tavn {
namespace {

// Each test starts with data.fsp armed as the default archive with "secret" as its password.
// Card-1.png is written as a loose file in the test folder, so it is the only name in the table
// below that resolves without arming an archive.
class ArchiveNameResolverTest : public ::testing::Test {
protected:
    ArchiveNameResolverTest() {
        selection.SetArchiveName("data.fsp");
        selection.SetPassword("secret");
        test::WriteText(folder.File("Card-1.png"), "loose");
    }

    test::TestFolder folder;
    ArchiveSelection selection;
};

TEST_F(ArchiveNameResolverTest, NamesResolveAndArmAsTheirFormSays) {
    struct Case {
        const char* requested;
        const char* resolved;     // the name to open
        bool armed;
        const char* archive;      // armed archive, when armed
    };
    // Only an all-lower or all-upper ".fsp::" names an archive, and a mixed-case one falls through
    // whole to the default archive. The name splits at the first mark. An empty name, or an empty
    // member after the mark, still arms.
    const Case cases[] = {
        {"Card-1.png", "Card-1.png", false, ""},                               // loose file wins
        {"Card-2.png", "Card-2.png", true, "data.fsp"},                        // default archive
        {"data.2.fsp::Deck-3Remaining.txt", "Deck-3Remaining.txt", true, "data.2.fsp"},
        {"Sounds.FSP::win.wav", "win.wav", true, "Sounds.FSP"},                // upper case
        {"Sounds.Fsp::win.wav", "Sounds.Fsp::win.wav", true, "data.fsp"},      // mixed case: a plain name
        {"data5.fsp::", "", true, "data5.fsp"},
        {"a.fsp::b.FSP::c", "b.FSP::c", true, "a.fsp"},                        // the first mark
        {"x.FSP::y.fsp::z", "y.fsp::z", true, "x.FSP"},
        {"", "", true, "data.fsp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        const auto resolved = ResolveName(c.requested, selection);
        ASSERT_TRUE(resolved);
        EXPECT_EQ(*resolved, c.resolved);
        const ArmedArchive armed = CurrentArmedArchive();
        EXPECT_EQ(armed.armed, c.armed);
        EXPECT_EQ(armed.archive, c.archive);
        // The password is armed together with an archive and is cleared when a loose file wins.
        EXPECT_EQ(armed.password, c.armed ? "secret" : "");
    }
}

// A null name resolves to nothing and must leave the archive armed earlier by the exported setter
// as it was.
TEST_F(ArchiveNameResolverTest, MissingNameGivesNothingAndLeavesTheArmedArchive) {
    CReadFile_SetRARArchiveFilenameAndPassword("kept.fsp", "pw");
    EXPECT_FALSE(ResolveName(nullptr, selection));
    EXPECT_EQ(CurrentArmedArchive().archive, "kept.fsp");
}

// Only a regular file counts as loose. The folder "deck" still goes to the default archive. A file
// literally named "data.fsp::inside.txt" wins over splitting at the mark.
TEST_F(ArchiveNameResolverTest, LooseFileIsAFileNotAFolder) {
    ASSERT_TRUE(sys::MakeDirectory(folder.File("deck")));
    EXPECT_EQ(ResolveName("deck", selection).value(), "deck");
    EXPECT_TRUE(CurrentArmedArchive().armed);  // a folder is not a loose file
    test::WriteText(folder.File("data.fsp::inside.txt"), "a file of that very name");
    EXPECT_EQ(ResolveName("data.fsp::inside.txt", selection).value(), "data.fsp::inside.txt");
    EXPECT_FALSE(CurrentArmedArchive().armed);
}

// With a media folder set, the loose lookup is made under it and the prefixed path is returned. A
// name already under the folder is not prefixed again. A name with no loose file goes to the
// archive unprefixed.
TEST_F(ArchiveNameResolverTest, MediaFolderStandsInFrontOfLooseNames) {
    ASSERT_TRUE(sys::MakeDirectory(folder.File("media")));
    test::WriteText(folder.File("media/Card-3.png"), "loose");
    selection.mediaFolder = "media";
    EXPECT_EQ(ResolveName("Card-3.png", selection).value(), "media/Card-3.png");
    EXPECT_FALSE(CurrentArmedArchive().armed);
    EXPECT_EQ(ResolveName("media/Card-3.png", selection).value(), "media/Card-3.png");  // already in front
    EXPECT_EQ(ResolveName("Card-4.png", selection).value(), "Card-4.png");  // the member name stays plain
    EXPECT_EQ(CurrentArmedArchive().archive, "data.fsp");
}

// 519 characters is the cap for both strings, so 600-character inputs keep their first 519. A null
// archive name disarms and clears both strings. A null password arms with an empty password.
TEST(ArmedArchiveTest, SetterKeepsAtMost519CharactersAndDisarms) {
    const std::string longName(600, 'a');
    const std::string longPassword(600, 'p');
    CReadFile_SetRARArchiveFilenameAndPassword(longName.c_str(), longPassword.c_str());
    ArmedArchive armed = CurrentArmedArchive();
    EXPECT_TRUE(armed.armed);
    EXPECT_EQ(armed.archive, longName.substr(0, 519));
    EXPECT_EQ(armed.password, longPassword.substr(0, 519));
    CReadFile_SetRARArchiveFilenameAndPassword(nullptr, "ignored");
    armed = CurrentArmedArchive();
    EXPECT_FALSE(armed.armed);
    EXPECT_EQ(armed.archive, "");
    EXPECT_EQ(armed.password, "");
    CReadFile_SetRARArchiveFilenameAndPassword("data.fsp", nullptr);
    EXPECT_TRUE(CurrentArmedArchive().armed);
    EXPECT_EQ(CurrentArmedArchive().password, "");
}

}  // namespace
}  // namespace tavn
