// A staging folder: emptied of old members, members listed in name order with folders, and packed
// into an archive that the engine's RAR reader opens with the password and no other.
#include "MediaStage.h"

#include "archive/ArchiveMember.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wyndale::mediakit {
namespace {

// One fixed password is used both to pack and to extract.
constexpr const char* kPassword = "stage password";

class MediaStageTest : public ::testing::Test {
protected:
    tavn::test::TestFolder folder;
    // Each test gets a fresh test folder, with the stage rooted at stage/data5 and the archive
    // named data5.fsp, so no members carry over between tests.
    MediaStage stage{folder.File("stage/data5"), "data5.fsp"};
};

TEST_F(MediaStageTest, ResetRemovesMembersOfAnEarlierRun) {
    ASSERT_TRUE(stage.Reset());
    ASSERT_TRUE(stage.Write("Deck-20Remaining.txt", std::string_view("old")));
    // The second Reset must remove the member written after the first one.
    ASSERT_TRUE(stage.Reset());
    EXPECT_TRUE(stage.Members().empty());
    ASSERT_TRUE(stage.Write("Deck-1Remaining.txt", std::string_view("new")));
    EXPECT_EQ(stage.Members(), std::vector<std::string>{"Deck-1Remaining.txt"});
}

TEST_F(MediaStageTest, MembersAreListedInNameOrderWithTheirFolders) {
    ASSERT_TRUE(stage.Reset());
    for (const char* name : {"b.txt", "A.txt", "sub/c.txt", "a.txt"}) ASSERT_TRUE(stage.Write(name, std::string_view(name)));
    // The expected order is byte order, with upper case before lower ('A' is 65, 'a' is 97).
    // Members in subfolders are listed with their relative path.
    EXPECT_EQ(stage.Members(), (std::vector<std::string>{"A.txt", "a.txt", "b.txt", "sub/c.txt"}));
}

TEST_F(MediaStageTest, PackedMembersOpenWithThePasswordOnly) {
    ASSERT_TRUE(stage.Reset());
    const std::vector<uint8_t> empty;
    ASSERT_TRUE(stage.Write("Deck-1Remaining.txt", std::string_view("1,2,3\n\n")));
    // An empty member must still be packed and found.
    ASSERT_TRUE(stage.Write("empty.txt", empty));
    // The archive is written as run/data5.fsp, using the name given when the stage was built.
    ASSERT_TRUE(stage.PackInto(folder.File("run"), kPassword));
    const std::string archive = folder.File("run/data5.fsp");
    const auto deck = tavn::ExtractRarMember(archive, "Deck-1Remaining.txt", kPassword);
    ASSERT_TRUE(deck.Found());
    EXPECT_EQ(std::string(deck.bytes.begin(), deck.bytes.end()), "1,2,3\n\n");
    EXPECT_TRUE(tavn::ExtractRarMember(archive, "empty.txt", kPassword).Found());
    EXPECT_FALSE(tavn::ExtractRarMember(archive, "Deck-1Remaining.txt", "another password").Found());
}

TEST_F(MediaStageTest, PackingFailsWhereTheArchiveCannotBeWritten) {
    ASSERT_TRUE(stage.Reset());
    ASSERT_TRUE(stage.Write("a.txt", std::string_view("a")));
    // A plain file sits where the run folder should be, so the archive cannot be written there and
    // PackInto must return false.
    tavn::test::WriteText(folder.File("blocked"), "a file where the run folder should be");
    EXPECT_FALSE(stage.PackInto(folder.File("blocked"), kPassword));
}

}  // namespace
}  // namespace wyndale::mediakit
