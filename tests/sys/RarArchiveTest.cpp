// Archives made by our writer read back through the library's five calls: stored, data
// encrypted and headers encrypted, with sizes around the AES block and the reader's piece size.
#include "RarWalk.h"

#include "support/TestFolder.h"
#include "sys/FileIo.h"
#include "sys/rar/RarArchive.h"
#include "sys/rar/RarIndexCache.h"
#include "sys/rar/RarKeyCache.h"
#include "sys/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tavn {
namespace {

using namespace sys::rar;
using test::RarWalkOptions;

// Used as the key-derivation setting of every archive written here. Values above kHighestKdfLog2
// are refused by the writer.
constexpr uint8_t kFastKdf = 4;  // few rounds: these tests are about the container

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    // The index >> 8 term shifts the sequence every 256 bytes, so repeated blocks differ. With
    // seed 1, index 0 gives 1, index 1 gives 32, and index 256 gives 7938 mod 256 = 2. Different
    // seeds make members distinguishable, so a mix-up shows.
    for (size_t index = 0; index < size; ++index) bytes[index] = static_cast<uint8_t>(index * 31 + seed + (index >> 8));
    return bytes;
}

struct Member {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The sizes are 0, 1, 15, 16 and 17 bytes, a 4000-byte member under a subfolder name, and (256u <<
// 10) * 2 + 5 = 524293 bytes, which is two 256 KiB spans and five bytes more.
std::vector<Member> SampleMembers() {
    return {{"empty.txt", {}},        {"one.bin", Pattern(1, 1)},         {"fifteen.bin", Pattern(15, 2)},
            {"block.bin", Pattern(16, 3)}, {"seventeen.bin", Pattern(17, 4)}, {"deck/Card-1.png", Pattern(4000, 5)},
            {"large.bin", Pattern((256u << 10) * 2 + 5, 6)}};
}

// EXPECT rather than ASSERT, since the helper returns a value. A failed Finish yields an empty
// vector, which then fails visibly in the caller's walk.
std::vector<uint8_t> MakeArchive(const RarWriteOptions& options, const std::vector<Member>& members) {
    RarWriter writer(options);
    EXPECT_TRUE(writer.Ready());
    for (const Member& member : members) EXPECT_TRUE(writer.Add(member.name, member.bytes));
    return writer.Finish().value_or(std::vector<uint8_t>{});
}

RarWalkOptions WithPassword(const std::string& password) {
    RarWalkOptions options;
    options.password = password;
    return options;
}

struct Kind {
    const char* label;
    std::string password;
    bool encryptHeaders;
};
// An empty password means a stored archive; header encryption appears only together with a
// password.
const Kind kKinds[] = {{"stored", "", false}, {"data encrypted", "tiger's eye", false}, {"headers encrypted", "tiger's eye", true}};

TEST(RarArchiveTest, EveryKindRoundTrips) {
    const auto members = SampleMembers();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        // The fields are, in order: password, header encryption, key-derivation setting, comment.
        RarWriteOptions options{kind.password, kind.encryptHeaders, kFastKdf, {}};
        const auto walk = test::WalkRarBytes(MakeArchive(options, members), WithPassword(kind.password));
        ASSERT_EQ(walk.openResult, kRarSuccess);
        ASSERT_EQ(walk.members.size(), members.size());
        for (size_t index = 0; index < members.size(); ++index) {
            SCOPED_TRACE(members[index].name);
            const auto& got = walk.members[index];
            EXPECT_EQ(got.name, members[index].name);
            EXPECT_EQ(got.result, kRarSuccess);
            EXPECT_EQ(got.header.unpackedSize, members[index].bytes.size());
            // Every member reports method 0, whatever the kind.
            EXPECT_EQ(got.header.method, 0u);
            // The encrypted flag is set exactly when the archive has a password.
            EXPECT_EQ((got.header.flags & kRarEntryEncrypted) != 0, !kind.password.empty());
            EXPECT_EQ(got.bytes, members[index].bytes);
        }
        EXPECT_EQ(walk.endResult, kRarEndArchive);
        EXPECT_EQ((walk.archiveFlags & kRarArchiveEncryptedHeaders) != 0, kind.encryptHeaders);
        // The password is asked for once per archive, not once per member, and never for a stored
        // archive.
        EXPECT_EQ(walk.passwordRequests, kind.password.empty() ? 0 : 1);
    }
}

TEST(RarArchiveTest, WrongPasswordDeliversNothing) {
    for (const Kind& kind : kKinds) {
        if (kind.password.empty()) continue;
        SCOPED_TRACE(kind.label);
        RarWriteOptions options{kind.password, kind.encryptHeaders, kFastKdf, {}};
        const auto archive = MakeArchive(options, SampleMembers());
        // Two wrong answers: one differs from the password only by the case of its last letter,
        // and the other is empty.
        for (const auto& answer : {std::optional<std::string>("tiger's eyE"), std::optional<std::string>("")}) {
            RarWalkOptions walkOptions;
            walkOptions.password = answer;
            const auto walk = test::WalkRarBytes(archive, walkOptions);
            // An empty answer counts as a missing password; a wrong one as bad data.
            const int expected = answer->empty() ? kRarMissingPassword : kRarBadData;
            // With encrypted headers nothing can be listed, so the failure shows in the end
            // result. With only the data encrypted, members are listed but each fails and delivers
            // no bytes.
            if (kind.encryptHeaders) {
                EXPECT_TRUE(walk.members.empty());
                EXPECT_EQ(walk.endResult, expected);
            }
            for (const auto& member : walk.members) {
                EXPECT_EQ(member.result, expected);
                EXPECT_TRUE(member.bytes.empty());
            }
        }
    }
}

TEST(RarArchiveTest, HundredMembersCostOneKeyDerivation) {
    std::vector<Member> members;
    for (int index = 0; index < 100; ++index) members.push_back({"m" + std::to_string(index), Pattern(100, 7)});
    for (const Kind& kind : kKinds) {
        if (kind.password.empty()) continue;
        SCOPED_TRACE(kind.label);
        const auto archive = MakeArchive(RarWriteOptions{kind.password, kind.encryptHeaders, kFastKdf, {}}, members);
        // Forget clears the remembered keys, so the first walk must derive one. The counter is not
        // reset, so the test compares differences from a baseline.
        RarKeyCache::Instance().Forget();
        const uint64_t before = RarKeyCache::Instance().Derivations();
        const auto walk = test::WalkRarBytes(archive, WithPassword(kind.password));
        ASSERT_EQ(walk.members.size(), 100u);
        for (const auto& member : walk.members) EXPECT_EQ(member.result, kRarSuccess);
        EXPECT_EQ(RarKeyCache::Instance().Derivations() - before, 1u);
        const auto again = test::WalkRarBytes(archive, WithPassword(kind.password));
        // The second walk opens the archive afresh, yet the derivation count stays at one.
        EXPECT_EQ(RarKeyCache::Instance().Derivations() - before, 1u);  // remembered across openings
    }
}

TEST(RarArchiveTest, CommentFillsTheBufferOrIsCut) {
    const std::string comment = "Wyndale media, build 7";
    const auto archive = MakeArchive(RarWriteOptions{"", false, kFastKdf, comment}, {{"a.txt", Pattern(3, 1)}});
    struct Case {
        unsigned bufferSize;
        std::string text;
        unsigned state;
    };
    // 512 leaves room to spare. The comment's 22 bytes plus a terminator fit exactly in 23. A
    // buffer of 8 holds 7 characters and the terminator, and reports kRarSmallBuffer.
    const Case cases[] = {{512, comment, 1}, {static_cast<unsigned>(comment.size() + 1), comment, 1},
                          {8, comment.substr(0, 7), kRarSmallBuffer}};
    for (const Case& c : cases) {
        RarWalkOptions options;
        options.commentBufferSize = c.bufferSize;
        const auto walk = test::WalkRarBytes(archive, options);
        EXPECT_EQ(walk.comment, c.text);
        EXPECT_EQ(walk.commentState, c.state);
        // The comment flag is set whether or not the text fit.
        EXPECT_NE(walk.archiveFlags & kRarArchiveComment, 0u);
        ASSERT_EQ(walk.members.size(), 1u);  // the comment is not a member
    }
    RarWalkOptions options;
    options.commentBufferSize = 512;
    // An archive written with default options and no comment gives empty text and state 0.
    const auto none = test::WalkRarBytes(MakeArchive(RarWriteOptions{}, {{"a.txt", {}}}), options);
    EXPECT_EQ(none.comment, "");
    EXPECT_EQ(none.commentState, 0u);
}

TEST(RarArchiveTest, ListModeDoesNotTest) {
    RarWalkOptions options;
    // In list mode headers are read, but no data is processed, so the result stays kRarUnknown and
    // no bytes arrive.
    options.openMode = kRarOpenList;
    const auto walk = test::WalkRarBytes(MakeArchive(RarWriteOptions{}, {{"a.txt", Pattern(5, 1)}}), options);
    ASSERT_EQ(walk.members.size(), 1u);
    EXPECT_EQ(walk.members[0].result, kRarUnknown);
    EXPECT_TRUE(walk.members[0].bytes.empty());
}

TEST(RarArchiveTest, FolderEntriesAreListedAndHaveNoData) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        RarWriter writer(RarWriteOptions{kind.password, kind.encryptHeaders, kFastKdf, {}});
        // The folder is added before the member inside it and is listed first.
        ASSERT_TRUE(writer.AddFolder("deck"));
        ASSERT_TRUE(writer.Add("deck/a.txt", Pattern(20, 1)));
        const auto walk = test::WalkRarBytes(writer.Finish().value(), WithPassword(kind.password));
        ASSERT_EQ(walk.members.size(), 2u);
        EXPECT_EQ(walk.members[0].name, "deck");
        EXPECT_NE(walk.members[0].header.flags & kRarEntryDirectory, 0u);
        // A folder entry succeeds even though it carries no data.
        EXPECT_EQ(walk.members[0].result, kRarSuccess);
        EXPECT_TRUE(walk.members[0].bytes.empty());
        EXPECT_EQ(walk.members[1].bytes, Pattern(20, 1));
    }
}

TEST(RarArchiveTest, OpenFailuresSayWhy) {
    test::TestFolder folder;
    test::WriteBytes(folder.File("text.fsp"), test::BytesOf("not an archive at all"));
    test::WriteBytes(folder.File("old.fsp"), {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00, 0xCF, 0x90, 0x73, 0x00, 0x00});
    test::WriteBytes(folder.File("short.fsp"), {0x52, 0x61, 0x72});
    // A file of plain text and one of only three bytes both count as bad archives. A missing path
    // and a folder (".") fail at opening instead.
    const std::pair<const char*, int> cases[] = {{"missing.fsp", kRarOpenError},   {"text.fsp", kRarBadArchive},
                                                 {"old.fsp", kRarOldFormat},        {"short.fsp", kRarBadArchive},
                                                 {".", kRarOpenError}};
    for (const auto& [name, result] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(test::WalkRarFile(folder.File(name)).openResult, result);
    }
}

TEST(RarArchiveTest, WriterRefusesUnusableOptionsAndNames) {
    EXPECT_FALSE(RarWriter(RarWriteOptions{"", true, kFastKdf, {}}).Ready());  // headers need a password
    // A key-derivation setting one above kHighestKdfLog2 is refused even with a password.
    EXPECT_FALSE(RarWriter(RarWriteOptions{"pw", false, kHighestKdfLog2 + 1, {}}).Ready());
    RarWriter writer(RarWriteOptions{});
    EXPECT_FALSE(writer.Add("", Pattern(1, 1)));
    // The name limit is inclusive: kMaxNameBytes bytes pass, and one more is refused.
    EXPECT_FALSE(writer.Add(std::string(kMaxNameBytes + 1, 'n'), Pattern(1, 1)));
    EXPECT_TRUE(writer.Add(std::string(kMaxNameBytes, 'n'), Pattern(1, 1)));
    const auto walk = test::WalkRarBytes(writer.Finish().value());
    ASSERT_EQ(walk.members.size(), 1u);
    // A name of the full allowed length comes back without being cut.
    EXPECT_EQ(walk.members[0].name.size(), kMaxNameBytes);
}

TEST(RarArchiveTest, ArchiveFileWrittenAtomicallyReadsBack) {
    test::TestFolder folder;
    RarWriter writer(RarWriteOptions{"pw", true, kFastKdf, {}});
    // The third argument is a modification time, which the reader returns as the header's
    // fileTime.
    ASSERT_TRUE(writer.Add("Card-1.png", Pattern(70, 9), 1300000000));
    ASSERT_TRUE(writer.WriteTo(folder.File("data.fsp")));
    const auto walk = test::WalkRarFile(folder.File("data.fsp"), WithPassword("pw"));
    ASSERT_EQ(walk.members.size(), 1u);
    EXPECT_EQ(walk.members[0].bytes, Pattern(70, 9));
    EXPECT_EQ(walk.members[0].header.fileTime, 1300000000u);
}

std::vector<std::string> NamesOf(const test::RarWalkResult& walk) {
    std::vector<std::string> names;
    for (const auto& member : walk.members) names.push_back(member.name);
    return names;
}

TEST(RarArchiveTest, MemberIndexIsRememberedWhileTheFileIsUnchanged) {
    test::TestFolder folder;
    const std::string path = folder.File("data.fsp");
    const std::vector<Member> firstMembers = {{"a.txt", Pattern(40, 1)}, {"b.txt", Pattern(40, 2)}};
    const std::vector<Member> secondMembers = {{"c.txt", Pattern(40, 3)}, {"d.txt", Pattern(40, 4)}};
    const std::vector<std::string> firstNames = {"a.txt", "b.txt"}, secondNames = {"c.txt", "d.txt"};
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        const RarWriteOptions options{kind.password, kind.encryptHeaders, kFastKdf, {}};
        const auto first = MakeArchive(options, firstMembers);
        const auto second = MakeArchive(options, secondMembers);
        // Equal sizes mean the later rewrite keeps the file's size, so only the modification time
        // reveals the change.
        ASSERT_EQ(first.size(), second.size());
        test::WriteBytes(path, first);
        // Walks counts full header walks; this baseline is taken separately for each kind.
        const uint64_t walks = RarIndexCache::Instance().Walks();
        for (int reading = 0; reading < 3; ++reading) {
            const auto walk = test::WalkRarFile(path, WithPassword(kind.password));
            EXPECT_EQ(NamesOf(walk), firstNames);
            EXPECT_EQ(walk.members.at(1).bytes, Pattern(40, 2));
        }
        // Three readings cost one walk: the second and third reuse the remembered index.
        EXPECT_EQ(RarIndexCache::Instance().Walks() - walks, 1u);
        if (kind.encryptHeaders)  // a remembered index is no way round the password
            EXPECT_TRUE(test::WalkRarFile(path, WithPassword("wrong")).members.empty());

        // Rewritten in place: same file, same size, a later modification time.
        test::WriteBytes(path, second);
        // The time is moved on 5 seconds, so the change shows even where both writes landed on the
        // same timestamp.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
        const auto rewritten = test::WalkRarFile(path, WithPassword(kind.password));
        EXPECT_EQ(NamesOf(rewritten), secondNames);
        EXPECT_EQ(rewritten.members.at(0).bytes, Pattern(40, 3));
        // Replaced by another file.
        ASSERT_TRUE(sys::WriteFileAtomically(path, first));
        EXPECT_EQ(NamesOf(test::WalkRarFile(path, WithPassword(kind.password))), firstNames);
        // The rewrite and the replacement each cost one more walk, 1 + 2 = 3. The wrong-password
        // attempt with encrypted headers adds none.
        EXPECT_EQ(RarIndexCache::Instance().Walks() - walks, 3u);
    }
}

TEST(RarArchiveTest, MembersBeyondWhatIsIndexedAreWalkedAsRead) {
    RarWriter writer(RarWriteOptions{});
    // Two members beyond kMaxIndexedMembers, so the last ones cannot come from an index.
    const size_t count = RarArchive::kMaxIndexedMembers + 2;
    for (size_t index = 0; index < count; ++index) ASSERT_TRUE(writer.Add("m" + std::to_string(index), Pattern(1, 1)));
    const auto bytes = writer.Finish().value();
    RarArchive archive;
    ASSERT_EQ(archive.Open(MemoryInput(bytes)), kRarSuccess);
    RarEntry entry;
    size_t walked = 0;
    int result = kRarSuccess;
    // Each header is read and then its data processed, the order the reader expects. kRarTest
    // checks the data without a destination.
    while ((result = archive.ReadHeader(entry)) == kRarSuccess) {
        EXPECT_EQ(archive.ProcessFile(kRarTest, nullptr), kRarSuccess);
        ++walked;
    }
    EXPECT_EQ(walked, count);
    // After the loop, entry still holds the last member's header, since reaching the end does not
    // overwrite it.
    EXPECT_EQ(entry.name, "m" + std::to_string(count - 1));
    // The loop must stop at the end of the archive, not on an error.
    EXPECT_EQ(result, kRarEndArchive);
}

}  // namespace
}  // namespace tavn
