/*
 * Tests the file helpers, each test in its own TestFolder. They cover atomic replacement, a failed
 * replacement that keeps the old file, reading text in length-limited pieces, bounded reads, file
 * sizes, and appending versus replacing writes.
 */
#include "sys/FileIo.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavn::sys {
namespace {

TEST(FileIo, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    test::TestFolder folder;
    const std::string path = folder.File("GameSettings.dat");
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    ASSERT_TRUE(WriteFileAtomically(path, "new contents"));
    EXPECT_EQ(test::ReadText(path), "new contents");
    // Exactly one entry in the folder shows that no temporary file outlived the replacement.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(FileIo, FailedAtomicWriteLeavesTheOldFile) {
    test::TestFolder folder;
    const std::string path = folder.File("Journal.dat");
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    // A folder sitting at the temporary's name makes the write fail before anything replaces the
    // original.
    std::filesystem::create_directory(path + ".new");  // the temporary cannot be made
    EXPECT_FALSE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(test::ReadText(path), "old");
}

TEST(FileIo, TextPiecesEndAtLineFeedsOrTheLengthLimit) {
    test::TestFolder folder;
    test::WriteText(folder.File("t.txt"), "ab\nabcdefg\n\nxy");
    // A piece ends just after a line feed or at 4 bytes, whichever comes first. "abcdefg\n"
    // therefore splits into "abcd" and "efg\n", and the lone line feed is a piece of its own. A
    // missing file gives nullopt rather than an empty list.
    EXPECT_EQ(ReadTextPieces(folder.File("t.txt"), 4),
              (std::vector<std::string>{"ab\n", "abcd", "efg\n", "\n", "xy"}));
    EXPECT_EQ(ReadTextPieces(folder.File("absent.txt"), 4), std::nullopt);
}

TEST(FileIo, ReadsAreBoundedAndLogsAppendOrStartAfresh) {
    test::TestFolder folder;
    const std::string path = folder.File("log.txt");
    ASSERT_TRUE(WriteTextFile(path, "one\n", WriteMode::Append));
    ASSERT_TRUE(WriteTextFile(path, "two\n", WriteMode::Append));
    // The two appends store 8 bytes, and a limit of 5 returns only the first 5.
    EXPECT_EQ(ReadFileBytes(path, 5)->size(), 5u);
    EXPECT_EQ(FileSize(path), 8u);
    ASSERT_TRUE(WriteTextFile(path, "three\n", WriteMode::Replace));
    EXPECT_EQ(test::ReadText(path), "three\n");
    EXPECT_EQ(FileSize(folder.File("absent")), std::nullopt);
}

}  // namespace
}  // namespace tavn::sys
