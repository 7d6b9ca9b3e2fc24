// wyndale-fsp: archives it makes round-trip through list, test and extract, with data and header
// encryption; wrong passwords, unsafe member names, cut-short and RAR 4 archives fail; names print
// escaped; usage errors exit 2.
#include "sys/rar/RarWriter.h"
#include "support/ProgramRun.h"
#include "support/TestFolder.h"
#include "sys/FileIo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavn {
namespace {


// One line of the listing: size, kind, encryption and name in columns.
std::string Listed(unsigned size, const char* encryption, const char* name) {
    // Expected listing line: size right-aligned in 12 columns, the kind fixed as stored in 8, the
    // encryption word in 9, then the name.
    char line[256];
    std::snprintf(line, sizeof line, "%12u  %-8s  %-9s  %s\n", size, "stored", encryption, name);
    return line;
}

// Each test starts from a media tree holding an 11-byte text, a 70000-byte patterned file in a
// subfolder and an empty file, so zero-length members and nested paths are both covered.
class FspToolTest : public ::testing::Test {
protected:
    FspToolTest() {
        // Directories are made one level at a time, parent first.
        EXPECT_TRUE(sys::MakeDirectory(folder.File("media")));
        EXPECT_TRUE(sys::MakeDirectory(folder.File("media/deck")));
        test::WriteText(folder.File("media/Deck-1.txt"), "first deck\n");
        std::vector<uint8_t> card(70000);
        // The pattern wraps modulo 256, so a byte out of place changes the content: index 40 gives
        // 283, stored as 27.
        for (size_t index = 0; index < card.size(); ++index) card[index] = static_cast<uint8_t>(index * 7 + 3);
        test::WriteBytes(folder.File("media/deck/Card-1.png"), card);
        test::WriteText(folder.File("media/deck/empty.txt"), "");
    }

    // The checks read results through folder.File, so relative names such as data.fsp, -C media
    // and -C out resolve inside the test folder.
    test::ProgramRun Run(const std::string& arguments) const { return test::RunProgram("wyndale-fsp", arguments); }

    test::TestFolder folder;
};

TEST_F(FspToolTest, ArchivesRoundTripThroughListTestAndExtract) {
    struct Kind {
        const char* label;
        const char* createOptions;
        const char* readOptions;
        const char* listedAs;
    };
    // The same archive is made three ways: plain, data encrypted, and with -H the headers too;
    // --kdf-count 6 is inside the accepted range, unlike the 19 and 25 refused in the usage test.
    const Kind kinds[] = {{"stored", "", "", "plain"},
                          {"data encrypted", "-p 'tiger eye' --kdf-count 6", "-p 'tiger eye'", "encrypted"},
                          {"headers encrypted", "-p 'tiger eye' -H --kdf-count 6", "-p 'tiger eye'", "encrypted"}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.label);
        // Reading needs only the password; -H and the kdf count are creation options.
        const std::string options = kind.readOptions;
        // With -C media, names are relative to media and the folder deck expands into its members.
        ASSERT_EQ(Run(std::string("create ") + kind.createOptions + " -C media data.fsp Deck-1.txt deck").exitCode, 0);
        const test::ProgramRun list = Run("list " + options + " data.fsp");
        ASSERT_EQ(list.exitCode, 0) << list.err;
        // Members list in the order given, sizes 11, 70000 and 0, and both encrypted kinds show as
        // encrypted.
        EXPECT_EQ(list.out, Listed(11, kind.listedAs, "Deck-1.txt") + Listed(70000, kind.listedAs, "deck/Card-1.png") +
                                Listed(0, kind.listedAs, "deck/empty.txt"));
        const test::ProgramRun tested = Run("test " + options + " data.fsp");
        EXPECT_EQ(tested.exitCode, 0);
        EXPECT_NE(tested.out.find("3 members tested, 0 failed"), std::string::npos);
        ASSERT_EQ(Run("extract " + options + " -C out data.fsp").exitCode, 0);
        EXPECT_EQ(test::ReadText(folder.File("out/Deck-1.txt")), "first deck\n");
        EXPECT_EQ(test::ReadBytes(folder.File("out/deck/Card-1.png")), test::ReadBytes(folder.File("media/deck/Card-1.png")));
        EXPECT_TRUE(sys::CanOpenForReading(folder.File("out/deck/empty.txt")));
        // Naming one member extracts only it, keeping its deck/ path under the destination.
        ASSERT_EQ(Run("extract " + options + " -C one data.fsp deck/empty.txt").exitCode, 0);
        EXPECT_FALSE(sys::CanOpenForReading(folder.File("one/Deck-1.txt")));
        EXPECT_TRUE(sys::CanOpenForReading(folder.File("one/deck/empty.txt")));
    }
}

TEST_F(FspToolTest, WrongOrMissingPasswordFails) {
    ASSERT_EQ(Run("create -p right --kdf-count 6 -C media data.fsp Deck-1.txt").exitCode, 0);
    // The trailing newline is not part of the password, since a file holding "right" and a newline
    // opens the archive.
    test::WriteText(folder.File("password.txt"), "right\n");
    EXPECT_EQ(Run("test --password-file password.txt data.fsp").exitCode, 0);
    // A wrong password and none at all fail alike: exit 1, the member reported FAILED and nothing
    // extracted.
    for (const char* options : {"-p wrong", ""}) {
        SCOPED_TRACE(options);
        const test::ProgramRun tested = Run(std::string("test ") + options + " data.fsp");
        EXPECT_EQ(tested.exitCode, 1);
        EXPECT_NE(tested.out.find("FAILED  Deck-1.txt"), std::string::npos);
        EXPECT_EQ(Run(std::string("extract ") + options + " -C out data.fsp").exitCode, 1);
        EXPECT_FALSE(sys::CanOpenForReading(folder.File("out/Deck-1.txt")));
    }
    // Asking for a member the archive lacks is an error even with the right password.
    EXPECT_EQ(Run("extract -p right -C out data.fsp Nothing.txt").exitCode, 1);
}

// RarWriter writes the archive directly, so it can hold names that climb out with .. or are
// absolute, which create refuses. Extract exits 1 naming an unsafe name, yet still writes
// good.txt, and neither escape.txt nor up.txt appears in the test folder above dest.
TEST_F(FspToolTest, UnsafeMemberNamesAreNotExtracted) {
    sys::rar::RarWriter writer(sys::rar::RarWriteOptions{});
    const std::vector<uint8_t> bytes = {'x'};
    for (const char* name : {"../escape.txt", "/tmp/absolute.txt", "a/../../up.txt", "good.txt"}) ASSERT_TRUE(writer.Add(name, bytes));
    ASSERT_TRUE(writer.WriteTo(folder.File("evil.fsp")));
    ASSERT_TRUE(sys::MakeDirectory(folder.File("dest")));
    const test::ProgramRun run = Run("extract -C dest evil.fsp");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("unsafe name"), std::string::npos);
    EXPECT_TRUE(sys::CanOpenForReading(folder.File("dest/good.txt")));
    EXPECT_FALSE(sys::CanOpenForReading(folder.File("escape.txt")));
    EXPECT_FALSE(sys::CanOpenForReading(folder.File("up.txt")));
}

// Each set is malformed: no command, no archive, no members, -H without a password, an unknown
// command, kdf counts 25 and 19, and an unknown option; all exit 2 with the usage line.
TEST_F(FspToolTest, UsageErrorsExitTwoAndHelpExitsZero) {
    for (const char* arguments : {"", "list", "create data.fsp", "create -H -C media data.fsp Deck-1.txt", "pack a b",
                                  "create --kdf-count 25 data.fsp media", "create --kdf-count 19 data.fsp media",
                                  "list --bogus data.fsp"}) {
        SCOPED_TRACE(arguments);
        const test::ProgramRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("usage: wyndale-fsp"), std::string::npos);
    }
    const test::ProgramRun help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("extract ARCHIVE [MEMBER...]"), std::string::npos);
    // Missing inputs are runtime failures with exit 1, not usage errors.
    EXPECT_EQ(Run("create data.fsp missing.txt").exitCode, 1);
    EXPECT_EQ(Run("list missing.fsp").exitCode, 1);
}

TEST_F(FspToolTest, ListsArchivesMadeByTheRarArchiver) {
    // The string literals join at compile time, so the quoted path names a fixture under the
    // source tree; names in the archive with encrypted names list only given its password.
    const test::ProgramRun run = Run("list -p password '" WYNDALE_SOURCE_DIR "/tests/data/rar/rar5_encrypted_filenames.rar'");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) EXPECT_NE(run.out.find(name), std::string::npos);
    EXPECT_EQ(Run("test -p password '" WYNDALE_SOURCE_DIR "/tests/data/rar/rar5_compressed.rar'").exitCode, 1);
}

// Each cut file must fail both test and list with "cut short". The expected counts show that after
// the 8-byte cut all three members are reached with one failing, while the 16-byte stub reaches
// none.
TEST_F(FspToolTest, CutShortArchivesFailTestAndList) {
    ASSERT_EQ(Run("create -C media data.fsp Deck-1.txt deck").exitCode, 0);
    const auto whole = test::ReadBytes(folder.File("data.fsp"));
    const auto outside = test::ReadBytes(WYNDALE_SOURCE_DIR "/tests/data/rar/rar5_stored.rar");
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* tested;
    };
    const Case cases[] = {
        {"cut.fsp", std::vector<uint8_t>(whole.begin(), whole.end() - 8), "3 members tested, 1 failed"},
        {"stub.fsp", std::vector<uint8_t>(whole.begin(), whole.begin() + 16), "0 members tested, 1 failed"},
        {"outside.rar", std::vector<uint8_t>(outside.begin(), outside.end() - 8), "1 members tested, 1 failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::WriteBytes(folder.File(c.file), c.bytes);
        const test::ProgramRun tested = Run(std::string("test ") + c.file);
        EXPECT_EQ(tested.exitCode, 1);
        EXPECT_NE(tested.out.find(c.tested), std::string::npos) << tested.out;
        EXPECT_NE(tested.err.find("cut short"), std::string::npos) << tested.err;
        const test::ProgramRun list = Run(std::string("list ") + c.file);
        EXPECT_EQ(list.exitCode, 1);
        EXPECT_NE(list.err.find("cut short"), std::string::npos) << list.err;
    }
}

TEST_F(FspToolTest, StoredNamesArePrintedEscapedAndANulIsDamage) {
    sys::rar::RarWriter escaped(sys::rar::RarWriteOptions{});
    // Control characters and the backslash print as \x hex escapes, so the escape sequence in the
    // name reaches the terminal as plain text and an escaped backslash cannot be confused with a
    // real one.
    ASSERT_TRUE(escaped.Add("bell\a\x1b[2J\\.txt", std::vector<uint8_t>{'x'}));
    ASSERT_TRUE(escaped.WriteTo(folder.File("escaped.fsp")));
    const test::ProgramRun list = Run("list escaped.fsp");
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, Listed(1, "plain", "bell\\x07\\x1b[2J\\x5c.txt"));
    const test::ProgramRun tested = Run("test escaped.fsp");
    EXPECT_NE(tested.out.find("OK      bell\\x07\\x1b[2J\\x5c.txt"), std::string::npos) << tested.out;

    sys::rar::RarWriter nul(sys::rar::RarWriteOptions{});
    // The explicit length 15 keeps the embedded NUL; such a name is treated as damage and nothing
    // is written under the shorter Deck-1.txt.
    ASSERT_TRUE(nul.Add(std::string("Deck-1.txt\0.png", 15), std::vector<uint8_t>{'x'}));
    ASSERT_TRUE(nul.WriteTo(folder.File("nul.fsp")));
    EXPECT_EQ(Run("test nul.fsp").exitCode, 1);
    EXPECT_EQ(Run("extract -C out nul.fsp").exitCode, 1);
    EXPECT_FALSE(sys::CanOpenForReading(folder.File("out/Deck-1.txt")));
}

// Creating from . stores the same names as listing members one by one, with no leading ./, so
// extract accepts them. Names resolving outside -C media, whether relative with .. or absolute,
// exit 1 and leave no archive behind.
TEST_F(FspToolTest, CreateStoresOnlyNamesItsExtractAccepts) {
    ASSERT_EQ(Run("create -C media dot.fsp .").exitCode, 0);
    EXPECT_EQ(Run("list dot.fsp").out, Listed(11, "plain", "Deck-1.txt") + Listed(70000, "plain", "deck/Card-1.png") +
                                           Listed(0, "plain", "deck/empty.txt"));
    EXPECT_EQ(Run("extract -C out dot.fsp").exitCode, 0);
    EXPECT_EQ(test::ReadText(folder.File("out/Deck-1.txt")), "first deck\n");
    for (const std::string& name : {std::string("../media/Deck-1.txt"), folder.File("media/Deck-1.txt")}) {
        SCOPED_TRACE(name);
        const test::ProgramRun run = Run("create -C media unsafe.fsp '" + name + "'");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("outside the folder"), std::string::npos) << run.err;
        EXPECT_FALSE(sys::CanOpenForReading(folder.File("unsafe.fsp")));
    }
}

// Both list and test report the older format as RAR 4 with exit 1.
TEST_F(FspToolTest, Rar4ArchiveIsSaidToBeUnsupported) {
    test::WriteBytes(folder.File("old.fsp"), {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00, 0xCF, 0x90, 0x73, 0x00, 0x00});
    for (const char* command : {"list old.fsp", "test old.fsp"}) {
        const test::ProgramRun run = Run(command);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("RAR 4, not supported"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tavn
