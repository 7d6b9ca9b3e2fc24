// The RAR 5 reader against archives made by the RAR archiver itself (tests/data/rar/README.md).
#include "RarWalk.h"

#include "sys/FileIo.h"
#include "sys/rar/RarArchive.h"
#include "sys/rar/RarCrypto.h"
#include "sys/rar/RarKeyCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavn {
namespace {

using namespace sys::rar;
using test::RarWalkOptions;
using test::WalkRarFile;

// WYNDALE_SOURCE_DIR is joined to the path by literal concatenation, so it must expand to a string
// literal; the result names a file under tests/data/rar in the source tree.
std::string DataFile(const std::string& name) { return WYNDALE_SOURCE_DIR "/tests/data/rar/" + name; }

// Only the password differs from the defaults: each member is still tested, with no comment
// buffer.
RarWalkOptions WithPassword(const std::string& password) {
    RarWalkOptions options;
    options.password = password;
    return options;
}

std::vector<std::string> Names(const test::RarWalkResult& walk) {
    std::vector<std::string> names;
    for (const auto& member : walk.members) names.push_back(member.name);
    return names;
}

// The stored member's 29 bytes come back exactly and the walk ends normally. An unencrypted
// archive never triggers a password request.
TEST(RarOutsideArchiveTest, StoredMemberReadsExactly) {
    const auto walk = WalkRarFile(DataFile("rar5_stored.rar"));
    ASSERT_EQ(walk.openResult, kRarSuccess);
    ASSERT_EQ(walk.members.size(), 1u);
    EXPECT_EQ(walk.members[0].name, "helloworld.txt");
    EXPECT_EQ(walk.members[0].header.unpackedSize, 29u);
    EXPECT_EQ(walk.members[0].header.method, 0u);
    EXPECT_EQ(walk.members[0].result, kRarSuccess);
    EXPECT_EQ(walk.members[0].bytes, test::BytesOf("hello libarchive test suite!\n"));
    EXPECT_EQ(walk.endResult, kRarEndArchive);
    EXPECT_EQ(walk.passwordRequests, 0);
}

// One answer serves the whole archive. The member whose password matches passes its check value
// and is then refused as compressed; the other fails its check as bad data. A password differing
// only in case fails both, and the plain a.txt and c.txt read every time.
TEST(RarOutsideArchiveTest, MixedArchiveReadsPlainMembersAndRefusesCompressedOnes) {
    // b.txt is encrypted with "password", d.txt with "password2"; both are compressed.
    struct Case {
        std::string password;  // what the callback answers
        int bResult;           // b.txt: compressed (check passed) or bad data (check refused)
        int dResult;
    };
    const Case cases[] = {
        {"password", kRarUnknownFormat, kRarBadData},
        {"password2", kRarBadData, kRarUnknownFormat},
        {"Password", kRarBadData, kRarBadData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        // The key cache is a shared singleton; clearing it before each case keeps keys derived in
        // one case from deciding the next case's results.
        RarKeyCache::Instance().Forget();
        const auto walk = WalkRarFile(DataFile("rar5_encrypted.rar"), WithPassword(c.password));
        ASSERT_EQ(walk.openResult, kRarSuccess);
        ASSERT_EQ(Names(walk), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
        EXPECT_EQ(walk.members[0].result, kRarSuccess);
        EXPECT_EQ(walk.members[0].bytes, test::BytesOf("This is from a.txt"));
        EXPECT_EQ(walk.members[1].result, c.bResult);
        EXPECT_EQ(walk.members[2].result, kRarSuccess);
        EXPECT_EQ(walk.members[2].bytes, test::BytesOf("This is from c.txt"));
        EXPECT_EQ(walk.members[3].result, c.dResult);
        EXPECT_TRUE(walk.members[1].bytes.empty());
        EXPECT_TRUE(walk.members[3].bytes.empty());
        EXPECT_NE(walk.members[1].header.flags & kRarEntryEncrypted, 0u);
        EXPECT_EQ(walk.members[1].header.method, 3u);
        EXPECT_EQ(walk.members[1].header.unpackedSize, 18u);
        EXPECT_EQ(walk.endResult, kRarEndArchive);
        EXPECT_EQ(walk.passwordRequests, 1);  // asked once for the whole archive
    }
}

// With no password in the options the callback returns kRarCallbackStop, so b.txt reports
// kRarMissingPassword while the plain a.txt still reads.
TEST(RarOutsideArchiveTest, EncryptedMemberWithoutPasswordIsMissingPassword) {
    const auto walk = WalkRarFile(DataFile("rar5_encrypted.rar"));
    ASSERT_EQ(walk.members.size(), 4u);
    EXPECT_EQ(walk.members[0].result, kRarSuccess);
    EXPECT_EQ(walk.members[1].result, kRarMissingPassword);
}

// Drives RarArchive directly instead of the five-call interface; the second ReadHeader call
// reaches b.txt. Its salt and count of 15, fed to DeriveKeys, reproduce the stored check value,
// its sum and the keyed CRC.
TEST(RarOutsideArchiveTest, KeyedChecksumMatchesTheArchiversOwn) {
    // b.txt holds "This is from b.txt" (compressed, so its bytes are not in the archive as such);
    // its stored CRC-32 is keyed with the hash key of "password".
    const auto bytes = sys::ReadFileBytes(DataFile("rar5_encrypted.rar"));
    ASSERT_TRUE(bytes);
    RarArchive archive;
    ASSERT_EQ(archive.Open(MemoryInput(*bytes)), kRarSuccess);
    RarEntry entry;
    ASSERT_EQ(archive.ReadHeader(entry), kRarSuccess);
    ASSERT_EQ(archive.ReadHeader(entry), kRarSuccess);
    ASSERT_EQ(entry.name, "b.txt");
    ASSERT_TRUE(entry.encryption.present);
    EXPECT_TRUE(entry.encryption.keyedSums);
    EXPECT_EQ(entry.encryption.log2Count, 15);
    const RarKeys keys = DeriveKeys("password", entry.encryption.salt, entry.encryption.log2Count);
    EXPECT_EQ(keys.check, entry.encryption.check);
    EXPECT_EQ(CheckValueSum(keys.check), entry.encryption.checkSum);
    // The stored CRC is the plain CRC-32 of the contents passed through KeyedCrc with the derived
    // hash key. The next line shows the unkeyed value differs, so this match depends on the key.
    EXPECT_EQ(KeyedCrc(keys.hashKey, Crc32(test::BytesOf("This is from b.txt"))), entry.crc);
    EXPECT_NE(Crc32(test::BytesOf("This is from b.txt")), entry.crc);
}

// With encrypted headers even the names need the key. The right password lists all four members,
// each refused as compressed. A wrong one still opens but fails the first header read as bad data,
// and no password stops there with kRarMissingPassword.
TEST(RarOutsideArchiveTest, EncryptedHeadersListWithTheRightPasswordOnly) {
    const std::string path = DataFile("rar5_encrypted_filenames.rar");
    const auto right = WalkRarFile(path, WithPassword("password"));
    ASSERT_EQ(right.openResult, kRarSuccess);
    EXPECT_NE(right.archiveFlags & kRarArchiveEncryptedHeaders, 0u);
    EXPECT_EQ(Names(right), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
    for (const auto& member : right.members) {
        EXPECT_EQ(member.header.unpackedSize, 18u);
        EXPECT_EQ(member.result, kRarUnknownFormat);  // compressed
        EXPECT_TRUE(member.bytes.empty());
    }
    EXPECT_EQ(right.endResult, kRarEndArchive);

    const auto wrong = WalkRarFile(path, WithPassword("passwort"));
    EXPECT_EQ(wrong.openResult, kRarSuccess);
    EXPECT_TRUE(wrong.members.empty());
    EXPECT_EQ(wrong.endResult, kRarBadData);

    const auto none = WalkRarFile(path);
    EXPECT_TRUE(none.members.empty());
    EXPECT_EQ(none.endResult, kRarMissingPassword);
}

TEST(RarOutsideArchiveTest, CompressedMemberIsRefusedCleanly) {
    const auto walk = WalkRarFile(DataFile("rar5_compressed.rar"));
    ASSERT_EQ(walk.members.size(), 1u);
    EXPECT_EQ(walk.members[0].name, "test.bin");
    EXPECT_EQ(walk.members[0].header.unpackedSize, 1200u);
    EXPECT_EQ(walk.members[0].header.method, 5u);
    EXPECT_EQ(walk.members[0].result, kRarUnknownFormat);
    EXPECT_TRUE(walk.members[0].bytes.empty());
    EXPECT_EQ(walk.endResult, kRarEndArchive);
}

// With kRarSkip every member succeeds and no bytes are delivered, and the password is never
// requested even though b.txt and d.txt are encrypted.
TEST(RarOutsideArchiveTest, SkippingDeliversNothing) {
    RarWalkOptions options = WithPassword("password");
    options.operation = kRarSkip;
    const auto walk = WalkRarFile(DataFile("rar5_encrypted.rar"), options);
    ASSERT_EQ(walk.members.size(), 4u);
    for (const auto& member : walk.members) {
        EXPECT_EQ(member.result, kRarSuccess);
        EXPECT_TRUE(member.bytes.empty());
    }
    EXPECT_EQ(walk.passwordRequests, 0);
}

TEST(RarOutsideArchiveTest, WithoutTheirEndHeaderTheyAreCutShort) {
    struct Case {
        const char* file;
        size_t members;  // before the cut
    };
    // Every member listed before the cut still reads. rar5_encrypted.rar lists its members without
    // a password, so its headers are plain and its end header is also the last 8 bytes.
    for (const Case& c : {Case{"rar5_stored.rar", 1}, Case{"rar5_encrypted.rar", 4}, Case{"rar5_compressed.rar", 1}}) {
        SCOPED_TRACE(c.file);
        auto bytes = sys::ReadFileBytes(DataFile(c.file)).value();
        bytes.resize(bytes.size() - 8);  // the end header: CRC, size, type, flags, end flags
        const auto walk = test::WalkRarBytes(bytes, WithPassword("password"));
        EXPECT_EQ(walk.members.size(), c.members);
        EXPECT_EQ(walk.endResult, kRarCutShort);
    }
}

}  // namespace
}  // namespace tavn
