// Damaged, cut and random archives: the reader never crashes, never reads outside the archive and
// never reports success for bytes that are not the member's own.
#include "RarWalk.h"

#include "sys/rar/RarFormat.h"
#include "sys/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace tavn {
namespace {

using namespace sys::rar;

constexpr uint8_t kFastKdf = 3;
const std::string kPassword = "dragon";

const std::map<std::string, std::vector<uint8_t>>& Originals() {
    static const std::map<std::string, std::vector<uint8_t>> members = {
        {"a.txt", test::BytesOf("hello")}, {"b.bin", std::vector<uint8_t>(16, 0x5A)}, {"c.txt", test::BytesOf("twenty bytes of text")}};
    return members;
}

std::vector<uint8_t> Archive(const std::string& password, bool encryptHeaders) {
    RarWriter writer(RarWriteOptions{password, encryptHeaders, kFastKdf, "note"});
    for (const auto& [name, bytes] : Originals()) writer.Add(name, bytes);
    return writer.Finish().value();
}

// Every member reported whole is one of ours, byte for byte.
void ExpectOnlyTrueBytes(const std::vector<uint8_t>& archive) {
    test::RarWalkOptions options;
    options.password = kPassword;
    options.commentBufferSize = 64;
    const auto walk = test::WalkRarBytes(archive, options);
    for (const auto& member : walk.members) {
        if (member.result != kRarSuccess) continue;
        const auto found = Originals().find(member.name);
        ASSERT_NE(found, Originals().end()) << member.name;
        EXPECT_EQ(member.bytes, found->second) << member.name;
    }
}

struct Kind {
    const char* label;
    std::string password;
    bool encryptHeaders;
};
const Kind kKinds[] = {{"stored", "", false}, {"data encrypted", kPassword, false}, {"headers encrypted", kPassword, true}};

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
    std::mt19937 random(20110301);
    for (const Kind& kind : kKinds) {
        const auto archive = Archive(kind.password, kind.encryptHeaders);
        for (int round = 0; round < 300; ++round) {
            auto damaged = archive;
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int change = 0; change < changes; ++change) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
            ExpectOnlyTrueBytes(damaged);
        }
    }
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> noise(kSignature.begin(), kSignature.end());
        const size_t length = random() % 300;
        for (size_t index = 0; index < length; ++index) noise.push_back(static_cast<uint8_t>(random()));
        ExpectOnlyTrueBytes(noise);
    }
}

// A header with a valid CRC built from its fields.
std::vector<uint8_t> Header(const std::vector<uint8_t>& fields) {
    std::vector<uint8_t> sized;
    PutVint(sized, fields.size());
    sized.insert(sized.end(), fields.begin(), fields.end());
    std::vector<uint8_t> header;
    PutU32(header, Crc32(sized));
    header.insert(header.end(), sized.begin(), sized.end());
    return header;
}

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
    PutVint(fields, 1);
    fields.push_back('x');
    const auto file = Header(fields);
    out.insert(out.end(), file.begin(), file.end());
    out.resize(out.size() + dataBytes, 'd');
    return out;
}

TEST(RarDamageTest, AbsurdSizesAreBadDataNotAllocations) {
    struct Case {
        const char* label;
        uint64_t dataSize, unpackedSize, compression;
        size_t dataBytes;
        int headerResult;  // of reading the header
    };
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
        if (c.headerResult != kRarSuccess) {
            EXPECT_TRUE(walk.members.empty());
            EXPECT_EQ(walk.endResult, c.headerResult);
            continue;
        }
        ASSERT_EQ(walk.members.size(), 1u);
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
        archive[archive.size() - endHeader - 2] ^= 0x10;
        test::RarWalkOptions options;
        options.password = kPassword;
        const auto walk = test::WalkRarBytes(archive, options);
        ASSERT_EQ(walk.members.size(), 3u);
        EXPECT_EQ(walk.members[2].result, kRarBadData);
        EXPECT_EQ(walk.members[0].result, kRarSuccess);
    }
}

}  // namespace
}  // namespace tavn
