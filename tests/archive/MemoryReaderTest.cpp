// The memory reader: "archive::member" names, counting bytes and skipping lines; and the shared
// member extraction by archive kind.
#include "MediaArchives.h"

#include "archive/ArchiveMember.h"
#include "archive/MemoryReader.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace tavn {
namespace {

const std::string kPassword = "secret";
const std::string kDeck = "line one\nline two\nline three\n";

class MemoryReaderTest : public ::testing::Test {
protected:
    MemoryReaderTest() {
        EXPECT_TRUE(test::MakeRar(folder.File("data5.fsp"), {{"Deck-3Remaining.txt", test::Bytes(kDeck)}}, kPassword));
        EXPECT_TRUE(test::MakeRar(folder.File("plain.rar"), {{"Deck.txt", test::Bytes("rar deck")}}));
        EXPECT_TRUE(test::MakeZip(folder.File("media.zip"), {{"Deck-Big.txt", test::Bytes("zip deck")}}, kPassword));
    }

    test::TestFolder folder;
};

TEST_F(MemoryReaderTest, NamesGiveTheirMemberOrNothing) {
    struct Case {
        const char* name;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {"data5.fsp::Deck-3Remaining.txt", true, kDeck.c_str()},
        {"data5.fsp::DECK-3remaining.TXT", true, kDeck.c_str()},  // member names without regard to case
        {"DATA5.FSP::Deck-3Remaining.txt", false, ""},            // archive files are found as named
        {"plain.rar::Deck.txt", true, "rar deck"},
        {"media.zip::Deck", true, "zip deck"},                  // zip: the item begins with the member
        {"data5.fsp::Deck-4Remaining.txt", false, ""},
        {"data5.fsp", false, ""},                               // no "::"
        {"data5.dat::Deck-3Remaining.txt", false, ""},          // no archive kind
        {"missing.fsp::Deck.txt", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryReader reader;
        const bool found = reader.ExtractMember(c.name, kPassword);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(reader.HasBuffer(), c.found);
        if (c.found) {
            EXPECT_EQ(std::string(reader.Buffer().begin(), reader.Buffer().end()), c.text);
            EXPECT_EQ(reader.Cursor(), 0u);
        }
    }
}

TEST_F(MemoryReaderTest, CountAndSkipPastLines) {
    MemoryReader reader;
    EXPECT_EQ(reader.CountByte('\n'), 0u);  // no buffer
    EXPECT_EQ(reader.SkipPast(1, '\n'), 0u);
    ASSERT_TRUE(reader.ExtractMember("data5.fsp::Deck-3Remaining.txt", kPassword));
    EXPECT_EQ(reader.CountByte('\n'), 3u);
    EXPECT_EQ(reader.CountByte('Z'), 0u);
    EXPECT_EQ(reader.SkipPast(0, '\n'), 0u);
    EXPECT_EQ(reader.Cursor(), 0u);
    EXPECT_EQ(reader.SkipPast(2, '\n'), 2u);
    EXPECT_EQ(std::string(reader.Rest().begin(), reader.Rest().end()), "line three\n");
    EXPECT_EQ(reader.SkipPast(5, '\n'), 1u);  // only one more before the end
    EXPECT_EQ(reader.Cursor(), reader.Size());
}

TEST_F(MemoryReaderTest, FailedExtractionLeavesNoBuffer) {
    MemoryReader reader;
    ASSERT_TRUE(reader.ExtractMember("data5.fsp::Deck-3Remaining.txt", kPassword));
    EXPECT_FALSE(reader.ExtractMember("data5.fsp::Deck-3Remaining.txt", "wrong"));
    EXPECT_FALSE(reader.HasBuffer());
    EXPECT_EQ(reader.Size(), 0u);
}

TEST_F(MemoryReaderTest, ExtractionChoosesTheReaderByArchiveKind) {
    struct Case {
        const char* archive;
        const char* member;
        bool found;
    };
    test::WriteBytes(folder.File("copy.FSP"), test::ReadBytes(folder.File("data5.fsp")));
    const Case cases[] = {
        {"data5.fsp", "Deck-3", false},   // RAR: the stored name must be a leading part of the request
        {"copy.FSP", "Deck-3Remaining.txt", true},
        {"media.zip", "deck-big", true},
        {"plain.rar", "Deck.txt", false},  // only ".fsp" and ".zip" archives are read here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        const ExtractedMember extracted = ExtractArchiveMember(c.archive, c.member, kPassword);
        EXPECT_EQ(extracted.Found(), c.found);
    }
}

}  // namespace
}  // namespace tavn
