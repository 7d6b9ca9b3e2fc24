/*
 * Tests a Registry that keeps named values in a text file. Each test points a Registry at
 * Registry.txt in a fresh test folder, writes with SetValue and reads back with QueryValue or
 * DeleteValue, once through a second Registry on the same file to show the values persist. The
 * cases cover how a query treats the caller's buffer, case-insensitive names, awkward characters,
 * deletion, the query length limit and damaged lines in the file.
 */
#include "sys/Registry.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace tavn::sys {
namespace {

constexpr const char* kRoot = "HKEY_LOCAL_MACHINE";
constexpr const char* kCodec = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32\\VIDC.MP42";

class RegistryTest : public ::testing::Test {
protected:
    test::TestFolder folder;
    Registry registry{folder.File("Registry.txt")};
};

// A query passes when the value exists and the buffer is empty (it is filled in), already holds
// the same text, or is null. A buffer holding different text fails, and a missing value fails even
// with null.
TEST_F(RegistryTest, QueryFollowsTheCallersBuffer) {
    ASSERT_TRUE(registry.SetValue(kRoot, kCodec, "mpg4c32.dll", Registry::kText));
    std::string empty;
    EXPECT_TRUE(registry.QueryValue(kRoot, kCodec, &empty, Registry::kText));
    EXPECT_EQ(empty, "mpg4c32.dll");
    std::string same = "mpg4c32.dll";
    std::string other = "other.dll";
    EXPECT_TRUE(registry.QueryValue(kRoot, kCodec, &same, Registry::kText));
    EXPECT_FALSE(registry.QueryValue(kRoot, kCodec, &other, Registry::kText));
    EXPECT_TRUE(registry.QueryValue(kRoot, kCodec, nullptr, Registry::kText));
    EXPECT_FALSE(registry.QueryValue(kRoot, "Software\\Absent\\Name", nullptr, Registry::kText));
}

TEST_F(RegistryTest, NamesIgnoreCaseAndValuesSurviveAwkwardCharacters) {
    const std::string awkward = "tab\there\\back\nline\rend";
    ASSERT_TRUE(registry.SetValue(kRoot, "Key\\Name", awkward, Registry::kText));
    ASSERT_TRUE(registry.SetValue(kRoot, "KEY\\NAME", awkward + "2", Registry::kText));  // the same value
    std::string read;
    // A second Registry on the same file reads what the first wrote, with root and key in lower
    // case. It gets the later value, since the KEY\NAME write replaced the Key\Name one.
    EXPECT_TRUE(Registry(folder.File("Registry.txt")).QueryValue("hkey_local_machine", "key\\name", &read, 1));
    EXPECT_EQ(read, awkward + "2");
}

TEST_F(RegistryTest, DeleteRemovesOnlyTheNamedValue) {
    registry.SetValue(kRoot, "Key\\A", "1", Registry::kText);
    registry.SetValue(kRoot, "Key\\B", "2", Registry::kText);
    EXPECT_TRUE(registry.DeleteValue(kRoot, "Key\\A"));
    // Deleting a value that was never set still returns true.
    EXPECT_TRUE(registry.DeleteValue(kRoot, "Key\\Absent"));
    EXPECT_FALSE(registry.QueryValue(kRoot, "Key\\A", nullptr, Registry::kText));
    EXPECT_TRUE(registry.QueryValue(kRoot, "Key\\B", nullptr, Registry::kText));
}

TEST_F(RegistryTest, ValuesTooLongForTheQueryBufferFailTheQuery) {
    // A value exactly kQueryBufferSize characters long is stored but cannot be queried, and the
    // caller's string is left empty.
    registry.SetValue(kRoot, "Key\\Long", std::string(Registry::kQueryBufferSize, 'x'), Registry::kText);
    std::string read;
    EXPECT_FALSE(registry.QueryValue(kRoot, "Key\\Long", &read, Registry::kText));
    EXPECT_TRUE(read.empty());
}

TEST_F(RegistryTest, DamagedLinesAreSkipped) {
    // Only the good line is kept, with its separators written as doubled backslashes. The garbage
    // line, the K\V line with type x1 and the line of empty fields are skipped without stopping
    // the read.
    test::WriteText(folder.File("Registry.txt"), "garbage\nHKEY_LOCAL_MACHINE\\K\\V\tx1\tbad type\n"
                                                 "HKEY_LOCAL_MACHINE\\\\K\\\\Good\t1\tfine\n\t\t\n");
    std::string read;
    EXPECT_TRUE(registry.QueryValue(kRoot, "K\\Good", &read, Registry::kText));
    EXPECT_EQ(read, "fine");
    EXPECT_FALSE(registry.QueryValue(kRoot, "K\\V", nullptr, Registry::kText));
}

}  // namespace
}  // namespace tavn::sys
