// Damaged, cut and random archives: the reader never crashes, never reads outside the archive,
// never reports success for bytes that are not the member's own, and says when an archive is cut
// short or asks for an absurd key derivation.
#include "RarWalk.h"

#include "sys/rar/RarCrypto.h"
#include "sys/rar/RarFormat.h"
#include "sys/rar/RarKeyCache.h"
#include "sys/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace tavn {
namespace {

using namespace sys::rar;

// Used only as the third RarWriteOptions field of every archive built here; the key derivation
// test below builds its own counts from kDefaultKdfLog2 instead.
constexpr uint8_t kFastKdf = 3;
const std::string kPassword = "dragon";

// A function-local static, so the three members are built once and shared. std::map iterates by
// name, so a.txt, b.txt and c.txt are always added in that order, which
// ChangedDataFailsItsChecksum relies on when it expects c.txt as members[2].
const std::map<std::string, std::vector<uint8_t>>& Originals() {
    static const std::map<std::string, std::vector<uint8_t>> members = {
        {"a.txt", test::BytesOf("hello")}, {"b.bin", std::vector<uint8_t>(16, 0x5A)}, {"c.txt", test::BytesOf("twenty bytes of text")}};
    return members;
}

// Builds one three-member archive; value() throws if Finish yields no archive, so a writer failure
// ends the test instead of handing on a partial buffer.
std::vector<uint8_t> Archive(const std::string& password, bool encryptHeaders) {
    RarWriter writer(RarWriteOptions{password, encryptHeaders, kFastKdf, "note"});
    for (const auto& [name, bytes] : Originals()) writer.Add(name, bytes);
    return writer.Finish().value();
}

// The archive without its end header: 8 bytes plain, IV and one block when headers are encrypted.
std::vector<uint8_t> WithoutEndHeader(std::vector<uint8_t> archive, bool encryptHeaders) {
    // Requires the archive to be longer than the trimmed amount, or the subtraction wraps around.
    archive.resize(archive.size() - (encryptHeaders ? 32 : 8));
    return archive;
}

// Every member reported whole is one of ours, byte for byte.
void ExpectOnlyTrueBytes(const std::vector<uint8_t>& archive) {
    // The password is set for every kind, including the stored one, so a password request is
    // always answered. The 64-byte comment buffer makes every walk of damaged bytes fill a comment
    // as well.
    test::RarWalkOptions options;
    options.password = kPassword;
    options.commentBufferSize = 64;
    const auto walk = test::WalkRarBytes(archive, options);
    for (const auto& member : walk.members) {
        // Failed members are allowed whatever their result; only a reported success must carry a
        // known name and exactly the original bytes. Damage may therefore surface in any way
        // except as good data.
        if (member.result != kRarSuccess) continue;
        const auto found = Originals().find(member.name);
        ASSERT_NE(found, Originals().end()) << member.name;
        EXPECT_EQ(member.bytes, found->second) << member.name;
    }
}

// One archive variant: no password, data encrypted with plain headers, or headers encrypted too;
// label feeds SCOPED_TRACE.
struct Kind {
    const char* label;
    std::string password;
    bool encryptHeaders;
};
const Kind kKinds[] = {{"stored", "", false}, {"data encrypted", kPassword, false}, {"headers encrypted", kPassword, true}};

// Every byte position is flipped once in its lowest bit and once in its highest, each on a fresh
// copy, so each damaged archive differs from the original by exactly one bit. An archive of N
// bytes gives 2N walks per variant.
TEST(RarDamageTest, EveryFlippedByteIsCaughtOrHarmless) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        const auto archive = Archive(kind.password, kind.encryptHeaders);
        for (size_t position = 0; position < archive.size(); ++position) {
            for (const uint8_t mask : {0x01, 0x80}) {
                auto damaged = archive;
                damaged[position] ^= mask;
                SCOPED_TRACE(position);
                ExpectOnlyTrueBytes(damaged);
            }
        }
    }
}

// Walks every proper prefix, from the empty buffer up to all but the last byte; the whole archive
// is not among them.
TEST(RarDamageTest, EveryCutIsCaughtOrHarmless) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        const auto archive = Archive(kind.password, kind.encryptHeaders);
        for (size_t length = 0; length < archive.size(); ++length) {
            SCOPED_TRACE(length);
            ExpectOnlyTrueBytes(std::vector<uint8_t>(archive.begin(), archive.begin() + static_cast<long>(length)));
        }
    }
}

TEST(RarDamageTest, RandomMutationsAndNoiseNeverCrash) {
    // A fixed seed, so every run damages the same positions with the same bytes and a failure can
    // be reproduced.
    std::mt19937 random(20110301);
    for (const Kind& kind : kKinds) {
        const auto archive = Archive(kind.password, kind.encryptHeaders);
        for (int round = 0; round < 300; ++round) {
            auto damaged = archive;
            // 1 to 8 overwrites per round, since random() % 8 is 0 to 7. A position may be hit
            // twice and a new byte may equal the old one, so some rounds leave the archive
            // unchanged.
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int change = 0; change < changes; ++change) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
            ExpectOnlyTrueBytes(damaged);
        }
    }
    // Second phase, with no archive at all: the signature followed by 0 to 299 random bytes,
    // walked under the same checks.
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> noise(kSignature.begin(), kSignature.end());
        const size_t length = random() % 300;
        for (size_t index = 0; index < length; ++index) noise.push_back(static_cast<uint8_t>(random()));
        ExpectOnlyTrueBytes(noise);
    }
}

// A header with a valid CRC built from its fields.
std::vector<uint8_t> Header(const std::vector<uint8_t>& fields) {
    // The CRC-32 covers the size vint and the fields and is written in front of both by PutU32, so
    // every header built here passes its checksum and only its contents can be judged.
    std::vector<uint8_t> sized;
    PutVint(sized, fields.size());
    sized.insert(sized.end(), fields.begin(), fields.end());
    std::vector<uint8_t> header;
    PutU32(header, Crc32(sized));
    header.insert(header.end(), sized.begin(), sized.end());
    return header;
}

// Signature, a minimal main header, then one file header named x whose sizes and compression field
// come from the caller, followed by dataBytes bytes of 'd'. dataSize need not match dataBytes,
// which the cases below exploit.
std::vector<uint8_t> ArchiveWithFileHeader(uint64_t dataSize, uint64_t unpackedSize, uint64_t compression,
                                           size_t dataBytes) {
    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    const auto main = Header({static_cast<uint8_t>(kMainHeader), 0, 0});
    out.insert(out.end(), main.begin(), main.end());
    std::vector<uint8_t> fields;
    PutVint(fields, kFileHeader);
    PutVint(fields, kHeaderHasData);
    PutVint(fields, dataSize);
    PutVint(fields, 0);  // file flags: no CRC
    PutVint(fields, unpackedSize);
    PutVint(fields, 0);  // attributes
    PutVint(fields, compression);
    PutVint(fields, kHostUnix);
    // Name length 1, for the one-character name pushed next.
    PutVint(fields, 1);
    fields.push_back('x');
    const auto file = Header(fields);
    out.insert(out.end(), file.begin(), file.end());
    out.resize(out.size() + dataBytes, 'd');
    return out;
}

// Each case states what reading the file header should return. When the read succeeds, processing
// must either deliver exactly the dataBytes present (stored) or refuse the compressed member with
// no bytes.
TEST(RarDamageTest, AbsurdSizesAreBadDataNotAllocations) {
    struct Case {
        const char* label;
        uint64_t dataSize, unpackedSize, compression;
        size_t dataBytes;
        int headerResult;  // of reading the header
    };
    // Worked: "data beyond the end" lists 2^60 data bytes with only 10 present, so the header
    // itself is bad data. The second case lists 2^40 unpacked bytes for 10 stored ones, also bad
    // data. With 3 << kMethodShift as compression, the same 2^40 is accepted at header time and
    // refused only at processing.
    const Case cases[] = {
        {"data beyond the end", uint64_t{1} << 60, uint64_t{1} << 60, 0, 10, kRarBadData},
        {"stored, unpacked larger than data", 10, uint64_t{1} << 40, 0, 10, kRarBadData},
        {"stored, sizes agree", 10, 10, 0, 10, kRarSuccess},
        {"compressed, huge unpacked size listed", 10, uint64_t{1} << 40, 3 << kMethodShift, 10, kRarSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto walk = test::WalkRarBytes(ArchiveWithFileHeader(c.dataSize, c.unpackedSize, c.compression, c.dataBytes));
        ASSERT_EQ(walk.openResult, kRarSuccess);
        // A rejected header ends the walk at once: no member is recorded and its result becomes
        // endResult.
        if (c.headerResult != kRarSuccess) {
            EXPECT_TRUE(walk.members.empty());
            EXPECT_EQ(walk.endResult, c.headerResult);
            continue;
        }
        ASSERT_EQ(walk.members.size(), 1u);
        // Only the last case has a nonzero compression field, so it alone expects
        // kRarUnknownFormat and no bytes.
        EXPECT_EQ(walk.members[0].result, c.compression ? kRarUnknownFormat : kRarSuccess);
        EXPECT_EQ(walk.members[0].bytes.size(), c.compression ? 0u : c.dataBytes);
    }
}

TEST(RarDamageTest, ChangedDataFailsItsChecksum) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        auto archive = Archive(kind.password, kind.encryptHeaders);
        // The end header follows the last member's data (padded to a block when encrypted).
        const size_t endHeader = kind.encryptHeaders ? 16 + 16 : 8;
        // Worked for the stored kind: the end header is the last 8 bytes, so position size - 10 is
        // the second-last of c.txt's 20 data bytes. In the encrypted kinds the same offset from
        // the end header still falls inside c.txt's data, which is padded to a block.
        archive[archive.size() - endHeader - 2] ^= 0x10;
        test::RarWalkOptions options;
        options.password = kPassword;
        const auto walk = test::WalkRarBytes(archive, options);
        // Damaged data must not stop the listing: all three headers still read, members[2] is
        // c.txt and the untouched first member still succeeds.
        ASSERT_EQ(walk.members.size(), 3u);
        EXPECT_EQ(walk.members[2].result, kRarBadData);
        EXPECT_EQ(walk.members[0].result, kRarSuccess);
    }
}

// Removing only the end header must turn endResult from kRarEndArchive into kRarCutShort, while
// every member still reads, for all three variants.
TEST(RarDamageTest, ArchiveWithoutItsEndHeaderIsCutShort) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        test::RarWalkOptions options;
        options.password = kPassword;
        const auto whole = Archive(kind.password, kind.encryptHeaders);
        EXPECT_EQ(test::WalkRarBytes(whole, options).endResult, kRarEndArchive);
        const auto cut = test::WalkRarBytes(WithoutEndHeader(whole, kind.encryptHeaders), options);
        ASSERT_EQ(cut.members.size(), Originals().size());  // every member before the cut still reads
        for (const auto& member : cut.members) EXPECT_EQ(member.result, kRarSuccess) << member.name;
        EXPECT_EQ(cut.endResult, kRarCutShort);
    }
    // Signature and main header alone: no member, still cut short.
    const auto stored = Archive("", false);
    // Opening succeeds on these bytes alone; the missing rest is reported by the first header
    // read, not by the open.
    const auto stub = test::WalkRarBytes(std::vector<uint8_t>(stored.begin(), stored.begin() + 16));
    EXPECT_EQ(stub.openResult, kRarSuccess);
    EXPECT_TRUE(stub.members.empty());
    EXPECT_EQ(stub.endResult, kRarCutShort);
}

TEST(RarDamageTest, NameHoldingANulIsDamage) {
    RarWriter writer(RarWriteOptions{});
    // The length constructor keeps the NUL and the .png tail that a C string would drop, so the
    // writer stores a 13-character name. The reader must reject that header as bad data and list
    // nothing.
    ASSERT_TRUE(writer.Add(std::string("deck.txt\0.png", 13), test::BytesOf("x")));
    const auto walk = test::WalkRarBytes(writer.Finish().value());
    EXPECT_TRUE(walk.members.empty());
    EXPECT_EQ(walk.endResult, kRarBadData);
}

// An encryption record's fields asking for 2^log2Count rounds, with a well-formed check value.
std::vector<uint8_t> EncryptionFields(uint8_t log2Count, bool withIv) {
    // Field order: encryption version, flags, the count byte, salt (plus IV when asked) as 0x11
    // bytes, check value as 0x33 bytes, then its sum. Because the sum comes from CheckValueSum,
    // the check value is consistent and the count is the one field out of range.
    std::vector<uint8_t> fields;
    PutVint(fields, kEncryptionAes256);
    PutVint(fields, kEncryptionHasCheck);
    fields.push_back(log2Count);
    fields.insert(fields.end(), kSaltSize + (withIv ? kIvSize : 0), 0x11);
    CheckValue check{};
    check.fill(0x33);
    const CheckSum sum = CheckValueSum(check);
    fields.insert(fields.end(), check.begin(), check.end());
    fields.insert(fields.end(), sum.begin(), sum.end());
    return fields;
}

// One stored member of 16 bytes whose data is encrypted with the count.
std::vector<uint8_t> MemberWithKdfCount(uint8_t log2Count) {
    // The extra area holds one record: its size vint, then the record type and the encryption
    // fields.
    std::vector<uint8_t> record;
    PutVint(record, kEncryptionRecord);
    const auto encryption = EncryptionFields(log2Count, true);
    record.insert(record.end(), encryption.begin(), encryption.end());
    std::vector<uint8_t> extra;
    PutVint(extra, record.size());
    extra.insert(extra.end(), record.begin(), record.end());
    std::vector<uint8_t> fields;
    // File header fields in order: type, flags with extra and data, extra area size, data size 16,
    // file flags 0, unpacked size 16, attributes 0, stored method, host, and name length 1 for the
    // name x that follows.
    for (const uint64_t value : {kFileHeader, kHeaderHasExtra | kHeaderHasData, uint64_t{extra.size()}, uint64_t{16},
                                 uint64_t{0}, uint64_t{16}, uint64_t{0}, kStoredMethod, kHostUnix, uint64_t{1}})
        PutVint(fields, value);
    fields.push_back('x');
    fields.insert(fields.end(), extra.begin(), extra.end());
    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    for (const auto& header : {Header({static_cast<uint8_t>(kMainHeader), 0, 0}), Header(fields)})
        out.insert(out.end(), header.begin(), header.end());
    // 16 bytes of data, matching the data and unpacked sizes given in the header.
    out.resize(out.size() + 16, 'd');
    return out;
}

// Headers encrypted with the count: the encryption header, then one encrypted header's worth.
std::vector<uint8_t> HeadersWithKdfCount(uint8_t log2Count) {
    // An encryption-type header with flags 0 whose fields carry the count but no IV; after it come
    // kIvSize + kAesBlock bytes of 'e', enough for one encrypted header to be read.
    std::vector<uint8_t> fields;
    PutVint(fields, kEncryptionHeader);
    PutVint(fields, 0);
    const auto encryption = EncryptionFields(log2Count, false);
    fields.insert(fields.end(), encryption.begin(), encryption.end());
    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    const auto header = Header(fields);
    out.insert(out.end(), header.begin(), header.end());
    out.resize(out.size() + kIvSize + kAesBlock, 'e');
    return out;
}

// Each case asks for 2^(kDefaultKdfLog2 + 5) rounds, 32 times the default count. The result must
// be kRarUnknownFormat and the cache's derivation count must not move, so the reader refuses
// before deriving any key.
TEST(RarDamageTest, KeyDerivationFarAboveTheArchiversCountIsRefusedUnworked) {
    struct Case {
        const char* label;
        std::vector<uint8_t> archive;
    };
    const Case cases[] = {{"member data", MemberWithKdfCount(kDefaultKdfLog2 + 5)},
                          {"headers", HeadersWithKdfCount(kDefaultKdfLog2 + 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::RarWalkOptions options;
        options.password = kPassword;
        // Derivations counts for the whole process, so the test compares before and after rather
        // than against zero; earlier tests may already have derived keys.
        const uint64_t derivations = RarKeyCache::Instance().Derivations();
        const auto walk = test::WalkRarBytes(c.archive, options);
        // The member case gets through its header and fails when processed; the headers case fails
        // at the first header read and lists nothing. The result is taken from whichever step
        // stopped.
        const int result = walk.members.empty() ? walk.endResult : walk.members[0].result;
        EXPECT_EQ(result, kRarUnknownFormat);
        EXPECT_EQ(RarKeyCache::Instance().Derivations(), derivations);
    }
}

}  // namespace
}  // namespace tavn
