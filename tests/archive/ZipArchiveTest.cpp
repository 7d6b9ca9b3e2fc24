// The zip reader: items, names and sizes; stored, deflated and PKWARE-encrypted items; wrong
// passwords, damaged and cut archives; and an archive made by Info-ZIP's zip.
#include "MediaArchives.h"

#include "archive/ZipArchive.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tavn {
namespace {

const std::string kPassword = "secret";

// Forty numbered lines of text; the same text is expected from the deck-big member of the Info-ZIP
// archive read below.
std::string BigDeck() {
    std::string text;
    for (int line = 0; line < 40; ++line) text += "line " + std::to_string(line) + " of the big deck\n";
    return text;
}

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A function-local static, so every call returns the same object; the list order is the item order
// the tests expect from the archives they build, and the empty member checks zero-length items.
const test::NamedBytes& Members() {
    static const test::NamedBytes members = {{"Deck-Big.txt", test::Bytes(BigDeck())},
                                             {"deck-small.txt", test::Bytes("small")},
                                             {"empty.txt", {}}};
    return members;
}

TEST(ZipArchiveTest, EveryKindOfItemExtracts) {
    struct Kind {
        const char* label;
        std::string password;
        bool deflate;
    };
    const Kind kinds[] = {{"stored", "", false}, {"deflated", "", true}, {"encrypted stored", kPassword, false},
                          {"encrypted deflated", kPassword, true}};
    test::TestFolder folder;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.label);
        // Each kind rewrites the same m.zip, and the archive is always opened with kPassword, so
        // the unencrypted kinds show that a password is accepted where no item needs one.
        ASSERT_TRUE(test::MakeZip(folder.File("m.zip"), Members(), kind.password, kind.deflate));
        ZipArchive zip;
        ASSERT_TRUE(zip.Open(folder.File("m.zip"), kPassword));
        ASSERT_EQ(zip.ItemCount(), 3);
        for (int index = 0; index < 3; ++index) {
            const auto& [name, bytes] = Members()[static_cast<size_t>(index)];
            ASSERT_NE(zip.Item(index), nullptr);
            EXPECT_EQ(zip.Item(index)->name, name);
            EXPECT_EQ(zip.Item(index)->unpackedSize, bytes.size());
            EXPECT_EQ(zip.Item(index)->encrypted, !kind.password.empty());
            EXPECT_EQ(zip.Extract(index), bytes);
            // The overload that fills a caller's buffer needs one of exactly the item's unpacked
            // size: three bytes is too short for Deck-Big.txt, and an empty buffer serves
            // empty.txt.
            std::vector<uint8_t> exact(bytes.size());
            EXPECT_TRUE(zip.Extract(index, exact));
            EXPECT_EQ(exact, bytes);
        }
        std::vector<uint8_t> wrongSize(3);
        EXPECT_FALSE(zip.Extract(0, wrongSize));
        // Indexes outside 0 to ItemCount()-1 give a null item and an empty extraction.
        EXPECT_EQ(zip.Item(-1), nullptr);
        EXPECT_EQ(zip.Item(3), nullptr);
        EXPECT_FALSE(zip.Extract(3));
    }
}

TEST(ZipArchiveTest, FirstItemBeginningWithTheMemberIsFound) {
    test::TestFolder folder;
    ASSERT_TRUE(test::MakeZip(folder.File("m.zip"), Members()));
    ZipArchive zip;
    ASSERT_TRUE(zip.Open(folder.File("m.zip"), ""));
    // Matching ignores case and takes the first item, in archive order, whose name starts with the
    // request: "DECK" and even "" give item 0, "deck-s" passes over Deck-Big.txt to give 1, and a
    // request longer than every name gives -1.
    const std::pair<const char*, int> cases[] = {{"Deck-Big.txt", 0}, {"DECK", 0}, {"deck-s", 1},
                                                 {"", 0},             {"empty.txt.bak", -1}, {"nothing", -1}};
    for (const auto& [member, index] : cases) EXPECT_EQ(zip.FindByPrefix(member), index) << member;
}

TEST(ZipArchiveTest, WrongPasswordIsRefused) {
    test::TestFolder folder;
    for (const bool deflate : {false, true}) {
        ASSERT_TRUE(test::MakeZip(folder.File("m.zip"), Members(), kPassword, deflate));
        for (const char* password : {"Secret", "", "secret2"}) {
            ZipArchive zip;
            // Open succeeds even with a wrong password; the refusal shows in Extract, for every
            // item and for both stored and deflated data.
            ASSERT_TRUE(zip.Open(folder.File("m.zip"), password));
            for (int index = 0; index < zip.ItemCount(); ++index) EXPECT_FALSE(zip.Extract(index)) << password;
        }
    }
}

TEST(ZipArchiveTest, InfoZipArchiveReads) {
    ZipArchive zip;
    // Read from the source tree rather than built here, so the reader is tried on bytes that
    // another tool wrote.
    ASSERT_TRUE(zip.Open(WYNDALE_SOURCE_DIR "/tests/data/zip/infozip_encrypted.zip", kPassword));
    ASSERT_EQ(zip.ItemCount(), 2);
    EXPECT_EQ(Text(zip.Extract(zip.FindByPrefix("deck-big")).value()), BigDeck());
    EXPECT_EQ(Text(zip.Extract(zip.FindByPrefix("notes")).value()), "stored notes");
    ZipArchive wrong;
    ASSERT_TRUE(wrong.Open(WYNDALE_SOURCE_DIR "/tests/data/zip/infozip_encrypted.zip", "secreT"));
    EXPECT_FALSE(wrong.Extract(0));
    EXPECT_FALSE(wrong.Extract(1));
}

TEST(ZipArchiveTest, DamagedCutAndForeignBytesNeverGiveWrongItems) {
    test::TestFolder folder;
    ASSERT_TRUE(test::MakeZip(folder.File("m.zip"), Members(), kPassword, true));
    const std::vector<uint8_t> archive = test::ReadBytes(folder.File("m.zip"));
    // An archive may be refused when opened, or an item refused when extracted, but anything
    // extracted must equal one of the original members exactly.
    auto check = [](const std::vector<uint8_t>& bytes) {
        ZipArchive zip;
        if (!zip.OpenBytes(bytes, kPassword)) return;
        for (int index = 0; index < zip.ItemCount(); ++index) {
            const auto extracted = zip.Extract(index);
            if (!extracted) continue;
            bool known = false;
            for (const auto& [name, original] : Members()) known = known || *extracted == original;
            EXPECT_TRUE(known) << "item " << index;
        }
    };
    // At each position, one copy has that byte changed by XOR with 0x21 and another is cut to its
    // first position bytes, which makes an empty archive at position 0.
    for (size_t position = 0; position < archive.size(); ++position) {
        auto damaged = archive;
        damaged[position] ^= 0x21;
        check(damaged);
        check(std::vector<uint8_t>(archive.begin(), archive.begin() + static_cast<long>(position)));
    }
    // A fixed seed keeps the 200 rounds of random bytes, each shorter than 200, the same on every
    // run.
    std::mt19937 random(77);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> noise(random() % 200);
        for (auto& byte : noise) byte = static_cast<uint8_t>(random());
        check(noise);
    }
    ZipArchive zip;
    // A missing file fails to open and leaves no items.
    EXPECT_FALSE(zip.Open(folder.File("missing.zip"), kPassword));
    EXPECT_EQ(zip.ItemCount(), 0);
}

}  // namespace
}  // namespace tavn
