/*
 * Reads RAR archives through a random-access RarInput and tests stored members by decrypting and
 * checksumming their data. Open checks the signature and reads the first header. For a plain
 * archive it parses the main header there and finds the comment; an encryption header instead puts
 * off the main header until a password is needed. ReadHeader hands out entries from a per-file
 * index, built once by walking the headers and shared through RarIndexCache. ProcessFile then
 * tests the entry ReadHeader last returned. Every header read goes ReadRawHeader, then the plain
 * or encrypted byte reader, then ParseRawHeader, and walkEnd_ makes the first failure of the walk
 * stick.
 */
#include "sys/rar/RarArchive.h"

#include "sys/rar/AesCbcCipher.h"
#include "sys/rar/RarFieldReader.h"
#include "sys/rar/RarFormat.h"
#include "sys/rar/RarIndexCache.h"
#include "sys/rar/RarKeyCache.h"
#include "sys/rar/RarResult.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tavn::sys::rar {
namespace {

// Must stay a multiple of kAesBlock, because each piece except the last has this length and is
// decrypted by Process.
constexpr size_t kChunkSize = 256u << 10;  // data read and decrypted at a time; whole AES blocks
constexpr size_t kHeaderPrefix = 4 + kMaxHeaderSizeBytes;  // CRC and the longest size field
constexpr uint8_t kOldSignature[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};  // RAR 1.5 to 4

// Shared by every archive in the process. SetHighestKdfLog2 can lower it but never raise it above
// kHighestKdfLog2.
std::atomic<uint8_t> highestKdfLog2{kHighestKdfLog2};  // counts above are refused

// The size field after the CRC: its value and length, or false when damaged or too long.
bool ReadSizeField(std::span<const uint8_t> bytes, uint64_t& size, size_t& length) {
    // The reader sees at most kMaxHeaderSizeBytes after the CRC, so an overlong vint fails instead
    // of running on. bytes must hold more than 4 bytes, which both callers ensure.
    RarFieldReader reader(bytes.subspan(4, std::min(bytes.size() - 4, kMaxHeaderSizeBytes)));
    if (!reader.ReadVint(size) || size > kMaxHeaderSize) return false;
    length = reader.Offset();
    return true;
}

uint32_t LittleEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The fields of an encryption record after its type; the IV only in member records.
bool ReadEncryptionFields(RarFieldReader& reader, bool withIv, RarEncryption& encryption) {
    uint64_t flags = 0;
    // Fields come in this order: version, flags, KDF log2 count, salt, the IV (in member records
    // only), then the check value and its sum when the flag is set. Each ReadBytes fills as many
    // bytes as its field holds.
    if (!reader.ReadVint(encryption.version) || !reader.ReadVint(flags) || !reader.ReadU8(encryption.log2Count) ||
        !reader.ReadBytes(encryption.salt))
        return false;
    if (withIv && !reader.ReadBytes(encryption.iv)) return false;
    encryption.hasCheck = (flags & kEncryptionHasCheck) != 0;
    encryption.keyedSums = (flags & kEncryptionKeyedSums) != 0;
    if (encryption.hasCheck && (!reader.ReadBytes(encryption.check) || !reader.ReadBytes(encryption.checkSum)))
        return false;
    encryption.present = true;
    return true;
}

// Reads the extra area's records; the encryption record, if any, into the entry.
bool ReadExtraArea(std::span<const uint8_t> area, RarEntry& entry) {
    RarFieldReader reader(area);
    while (reader.Remaining() > 0) {
        uint64_t size = 0;
        std::span<const uint8_t> record;
        // Each record is a vint length followed by that many bytes. The length is compared with
        // Remaining before the cast, so a huge value cannot be cut down to a size_t that looks in
        // range.
        if (!reader.ReadVint(size) || size > reader.Remaining() || !reader.Take(static_cast<size_t>(size), record))
            return false;
        RarFieldReader fields(record);
        uint64_t type = 0;
        if (!fields.ReadVint(type)) return false;
        // Records of any other type are skipped whole, since Take has already moved past them.
        if (type == kEncryptionRecord && !ReadEncryptionFields(fields, true, entry.encryption)) return false;
    }
    return true;
}

// A stored member's sizes agree with its data area: equal, or padded to whole blocks when encrypted.
bool StoredSizesAgree(const RarEntry& entry) {
    // For example, with 16-byte blocks, an encrypted member with unpackedSize 20 and dataSize 32
    // agrees. unpackedSize 10 with dataSize 32 does not, because the gap of 22 is a whole block or
    // more.
    if (!entry.encryption.present) return entry.unpackedSize == entry.dataSize;
    return entry.dataSize % kAesBlock == 0 && entry.unpackedSize <= entry.dataSize &&
           entry.dataSize - entry.unpackedSize < kAesBlock;
}

}  // namespace

bool RarEntry::IsDirectory() const { return (fileFlags & kFileDirectory) != 0; }
bool RarEntry::IsSplit() const { return (headerFlags & (kHeaderSplitBefore | kHeaderSplitAfter)) != 0; }
uint64_t RarEntry::Method() const { return (compression >> kMethodShift) & kMethodMask; }

// The value is clamped to kHighestKdfLog2, so this call can only tighten the limit.
void RarArchive::SetHighestKdfLog2(uint8_t log2Count) { highestKdfLog2 = std::min(log2Count, kHighestKdfLog2); }
uint8_t RarArchive::HighestKdfLog2() { return highestKdfLog2; }

RarArchive::RarArchive() = default;

RarArchive::~RarArchive() {
    // The password bytes are overwritten before the storage is released.
    if (password_) WipeBytes(std::span(reinterpret_cast<uint8_t*>(password_->data()), password_->size()));
}

int RarArchive::Open(std::unique_ptr<RarInput> input) {
    if (!input) return kRarOpenError;
    uint8_t signature[kSignature.size()] = {};
    // Input shorter than the signature, or that cannot be read, is a bad archive. The older
    // signature is compared over its own length first, so those archives report kRarOldFormat.
    if (input->Size() < sizeof signature || !input->ReadAt(0, signature)) return kRarBadArchive;
    if (std::memcmp(signature, kOldSignature, sizeof kOldSignature) == 0) return kRarOldFormat;
    if (!std::equal(kSignature.begin(), kSignature.end(), signature)) return kRarBadArchive;
    // The input is kept only once the signature matches. The first header starts right after the
    // signature.
    input_ = std::move(input);
    position_ = kSignature.size();

    RawHeader header;
    if (const int result = ReadRawHeader(header); result != kRarSuccess) return result;
    position_ = header.next;
    // With encrypted headers nothing further can be read without a password, so Open stops here
    // and LoadIndex reads the main header later.
    if (header.type == kEncryptionHeader) {
        RarFieldReader reader(std::span(header.bytes).subspan(header.bodyBegin, header.bodyEnd - header.bodyBegin));
        if (!ReadEncryptionFields(reader, false, headerEncryption_)) return kRarBadData;
        if (headerEncryption_.version != kEncryptionAes256) return kRarUnknownFormat;
        headersEncrypted_ = true;
        return kRarSuccess;
    }
    // A plain archive must begin with its main header.
    if (header.type != kMainHeader) return kRarBadArchive;
    if (const int result = ParseMainHeader(header); result != kRarSuccess) return result;
    // The comment is looked for only in plain archives. FindComment leaves position_ where it
    // found it.
    FindComment();
    return kRarSuccess;
}

int RarArchive::ReadHeader(RarEntry& entry) {
    // The previous entry is forgotten even if this call fails, so ProcessFile after a failed
    // ReadHeader returns kRarUnknown.
    current_.reset();
    if (!input_) return kRarUnknown;
    // The index is loaded on the first call. With encrypted headers, this is where the password is
    // first needed.
    if (!index_) {
        if (const int result = LoadIndex(); result != kRarSuccess) return result;
    }
    // Entries come from the index first. Past its end, either its recorded end result is repeated,
    // or, when it stopped at kMaxIndexedMembers, the walk goes on from position_.
    if (nextEntry_ < index_->entries.size()) {
        entry = index_->entries[nextEntry_++];
    } else if (index_->endResult) {
        return *index_->endResult;
    } else if (const int result = WalkToNextEntry(entry); result != kRarSuccess) {
        return result;  // an archive with too many members to index goes on being walked
    }
    current_ = entry;
    return kRarSuccess;
}

int RarArchive::LoadIndex() {
    if (!mainRead_) {
        if (const int result = ReadMainHeaderWhenEncrypted(); result != kRarSuccess) return result;
    }
    const std::optional<RarFileIdentity> identity = input_->Identity();
    // Inputs that report the same identity share one index, so a second opening skips the walk.
    // Without an identity the archive is walked every time and nothing is cached.
    if (identity) index_ = RarIndexCache::Instance().Find(*identity);
    if (index_) return kRarSuccess;
    // Once the main header is read this always succeeds. A failed walk is stored in the index's
    // endResult and returned by a later ReadHeader.
    index_ = WalkIntoIndex();
    if (identity) RarIndexCache::Instance().Remember(*identity, index_);
    return kRarSuccess;
}

std::shared_ptr<const RarIndex> RarArchive::WalkIntoIndex() {
    auto index = std::make_shared<RarIndex>();
    RarEntry entry;
    // At the cap the loop stops without setting endResult, which tells ReadHeader that the walk is
    // unfinished.
    while (index->entries.size() < kMaxIndexedMembers) {
        const int result = WalkToNextEntry(entry);
        if (result != kRarSuccess) {
            index->endResult = result;
            break;
        }
        index->entries.push_back(std::move(entry));
    }
    return index;
}

int RarArchive::WalkToNextEntry(RarEntry& entry) {
    // walkEnd_ is sticky: after the end header, an error or running out of bytes, every later call
    // returns the same code without reading anything.
    if (walkEnd_ != kRarSuccess) return walkEnd_;
    while (position_ < input_->Size()) {
        RawHeader header;
        if (const int result = ReadRawHeader(header); result != kRarSuccess) return walkEnd_ = result;
        position_ = header.next;
        if (header.type == kEndHeader) return walkEnd_ = kRarEndArchive;
        const bool secondOfItsKind = header.type == kMainHeader || header.type == kEncryptionHeader;  // one, first
        // Main and encryption headers may appear only once, at the start, so meeting one during
        // the walk is bad data.
        if (secondOfItsKind) return walkEnd_ = kRarBadData;
        if (header.type != kFileHeader) continue;  // service and unknown headers
        RarEntry found;
        if (const int result = ParseEntry(header, found); result != kRarSuccess) return walkEnd_ = result;
        entry = std::move(found);
        return kRarSuccess;
    }
    return walkEnd_ = kRarCutShort;  // the bytes ran out before the end header
}

int RarArchive::ProcessFile(int operation, const DataSink& sink) {
    if (!current_) return kRarUnknown;
    // The entry is moved out and current_ cleared before anything else, so each entry from
    // ReadHeader can be processed at most once.
    const RarEntry entry = std::move(*current_);
    current_.reset();
    if (operation == kRarSkip) return kRarSuccess;
    // Only skipping and testing are handled; any other operation gives kRarUnknown.
    if (operation != kRarTest) return kRarUnknown;
    return TestData(entry, sink);
}

int RarArchive::ReadComment(std::vector<uint8_t>& text) {
    // kRarEndArchive here means the archive has no comment.
    if (!comment_) return kRarEndArchive;
    text.clear();
    // text receives the comment's plaintext as TestData passes it on. If the test fails, text
    // keeps whatever arrived before the failure.
    return TestData(*comment_, [&](std::span<const uint8_t> bytes) {
        text.insert(text.end(), bytes.begin(), bytes.end());
        return true;
    });
}

int RarArchive::ReadRawHeader(RawHeader& header) {
    std::vector<uint8_t> bytes;
    uint64_t end = 0;
    // headersEncrypted_ picks the byte reader. Both set end to the first byte after the header as
    // stored, padding included.
    const int result = headersEncrypted_ ? ReadEncryptedHeaderBytes(bytes, end) : ReadPlainHeaderBytes(bytes, end);
    if (result != kRarSuccess) return result;
    return ParseRawHeader(std::move(bytes), end, header);
}

int RarArchive::ReadPlainHeaderBytes(std::vector<uint8_t>& bytes, uint64_t& end) {
    // position_ is never past Size here, because ParseRawHeader bounded every header's next by the
    // input size.
    const uint64_t left = input_->Size() - position_;
    uint8_t prefix[kHeaderPrefix] = {};
    const size_t prefixLength = static_cast<size_t>(std::min<uint64_t>(left, kHeaderPrefix));
    uint64_t size = 0;
    size_t sizeLength = 0;
    // At least 5 bytes are needed: 4 for the CRC and 1 for the shortest size field.
    if (prefixLength < 5 || !input_->ReadAt(position_, std::span(prefix, prefixLength))) return kRarBadData;
    if (!ReadSizeField(std::span(prefix, prefixLength), size, sizeLength)) return kRarBadData;
    // total covers the CRC, the size field and the size it names. For example, a 1-byte size field
    // holding 30 gives 35 bytes.
    const uint64_t total = 4 + sizeLength + size;
    if (total > left) return kRarBadData;
    bytes.resize(static_cast<size_t>(total));
    if (!input_->ReadAt(position_, bytes)) return kRarReadError;
    end = position_ + total;
    return kRarSuccess;
}

int RarArchive::ReadEncryptedHeaderBytes(std::vector<uint8_t>& bytes, uint64_t& end) {
    const uint64_t left = input_->Size() - position_;
    Iv iv{};
    bytes.resize(kAesBlock);
    // An encrypted header is stored as an IV followed by the header in whole AES blocks. The first
    // block is decrypted on its own to learn the header's size.
    if (left < kIvSize + kAesBlock || !input_->ReadAt(position_, iv) || !input_->ReadAt(position_ + kIvSize, bytes))
        return kRarBadData;
    RarKeys keys;
    // Every encrypted header needs the keys, so a missing or wrong password shows up here.
    if (const int result = KeysFor(headerEncryption_, keys); result != kRarSuccess) return result;
    AesCbcCipher cipher(keys.key, iv, AesCbcCipher::Direction::Decrypt);
    if (!cipher.Process(bytes)) return kRarNoMemory;
    uint64_t size = 0;
    size_t sizeLength = 0;
    if (!ReadSizeField(bytes, size, sizeLength)) return kRarBadData;
    const uint64_t total = 4 + sizeLength + size;
    const uint64_t padded = PaddedToBlock(total);
    if (padded > left - kIvSize) return kRarBadData;
    bytes.resize(static_cast<size_t>(padded));
    // The remaining blocks are read right after the first and decrypted by the same cipher, so the
    // CBC chain carries on from the first block.
    if (!input_->ReadAt(position_ + kIvSize + kAesBlock, std::span(bytes).subspan(kAesBlock))) return kRarReadError;
    if (!cipher.Process(std::span(bytes).subspan(kAesBlock))) return kRarNoMemory;
    // The padding is cut off so that the CRC check in ParseRawHeader covers only header bytes. end
    // still steps over the full padded length.
    bytes.resize(static_cast<size_t>(total));
    end = position_ + kIvSize + padded;
    return kRarSuccess;
}

int RarArchive::ParseRawHeader(std::vector<uint8_t> bytes, uint64_t end, RawHeader& header) const {
    // The stored CRC covers every header byte after itself, so it is checked before any field is
    // read.
    if (LittleEndian32(bytes.data()) != Crc32(std::span(bytes).subspan(4))) return kRarBadData;
    RarFieldReader reader{std::span(bytes).subspan(4)};
    uint64_t size = 0, extraSize = 0;
    if (!reader.ReadVint(size) || !reader.ReadVint(header.type) || !reader.ReadVint(header.flags)) return kRarBadData;
    // The extra-area and data sizes are present only when their flags are set; without its flag,
    // extraSize stays 0.
    if ((header.flags & kHeaderHasExtra) && !reader.ReadVint(extraSize)) return kRarBadData;
    if ((header.flags & kHeaderHasData) && !reader.ReadVint(header.dataSize)) return kRarBadData;
    if (extraSize > reader.Remaining()) return kRarBadData;
    // bodyBegin counts from the start of bytes, so the 4 CRC bytes are added to the reader's
    // offset. The extra area takes the last extraSize bytes, and the body is whatever lies
    // between.
    header.bodyBegin = 4 + reader.Offset();
    header.bodyEnd = bytes.size() - static_cast<size_t>(extraSize);
    header.dataOffset = end;
    // Comparing with Size minus end avoids the overflow that end plus dataSize could reach. next
    // then points at the following header.
    if (header.dataSize > input_->Size() - end) return kRarBadData;  // the data area must be whole
    header.next = end + header.dataSize;
    header.bytes = std::move(bytes);
    return kRarSuccess;
}

int RarArchive::ParseMainHeader(const RawHeader& header) {
    RarFieldReader reader(std::span(header.bytes).subspan(header.bodyBegin, header.bodyEnd - header.bodyBegin));
    if (!reader.ReadVint(archiveFlags_)) return kRarBadData;
    uint64_t volumeNumber = 0;
    // The volume number is read only to move past the field; it is not kept.
    if ((archiveFlags_ & kArchiveVolumeNumber) && !reader.ReadVint(volumeNumber)) return kRarBadData;
    mainRead_ = true;
    return kRarSuccess;
}

int RarArchive::ParseEntry(const RawHeader& header, RarEntry& entry) const {
    const std::span<const uint8_t> bytes(header.bytes);
    RarFieldReader reader(bytes.subspan(header.bodyBegin, header.bodyEnd - header.bodyBegin));
    entry.headerFlags = header.flags;
    entry.dataOffset = header.dataOffset;
    entry.dataSize = header.dataSize;
    // The body holds, in order: file flags, unpacked size, attributes, an optional time and CRC,
    // compression info, host OS, then the name length and name. The extra area follows the body.
    if (!reader.ReadVint(entry.fileFlags) || !reader.ReadVint(entry.unpackedSize) || !reader.ReadVint(entry.attributes))
        return kRarBadData;
    if ((entry.fileFlags & kFileHasTime) && !reader.ReadU32(entry.modified)) return kRarBadData;
    entry.hasCrc = (entry.fileFlags & kFileHasCrc) != 0;
    if (entry.hasCrc && !reader.ReadU32(entry.crc)) return kRarBadData;
    uint64_t nameLength = 0;
    std::span<const uint8_t> name;
    if (!reader.ReadVint(entry.compression) || !reader.ReadVint(entry.hostOs) || !reader.ReadVint(nameLength) ||
        nameLength > kMaxNameBytes || !reader.Take(static_cast<size_t>(nameLength), name) ||
        std::find(name.begin(), name.end(), uint8_t{0}) != name.end())  // a name ends at no NUL
        return kRarBadData;
    entry.name.assign(name.begin(), name.end());
    if (!ReadExtraArea(bytes.subspan(header.bodyEnd), entry)) return kRarBadData;
    // Sizes are checked only where the data area should hold the file exactly. Directories, split
    // parts, unknown sizes and other methods are accepted as read.
    const bool storedData = entry.Method() == kStoredMethod && !entry.IsDirectory() && !entry.IsSplit() &&
                            (entry.fileFlags & kFileUnknownSize) == 0;
    if (storedData && !StoredSizesAgree(entry)) return kRarBadData;
    return kRarSuccess;
}

int RarArchive::ReadMainHeaderWhenEncrypted() {
    // Only reached for encrypted headers, since Open sets mainRead_ for plain ones.
    if (walkEnd_ != kRarSuccess) return walkEnd_;
    RawHeader header;
    if (const int result = ReadRawHeader(header); result != kRarSuccess) {
        // A missing password is not made sticky, so a later ReadHeader can ask passwordSource_
        // again and retry. Every other failure ends the walk for good.
        if (result != kRarMissingPassword) walkEnd_ = result;
        return result;
    }
    position_ = header.next;
    const int result = header.type == kMainHeader ? ParseMainHeader(header) : kRarBadData;
    if (result != kRarSuccess) walkEnd_ = result;
    return result;
}

void RarArchive::FindComment() {
    const uint64_t start = position_;
    // Only an unbroken run of service headers right after the main header is searched. The first
    // header of another type, or a parse failure, ends the search.
    while (position_ < input_->Size()) {
        RawHeader header;
        RarEntry entry;
        if (ReadRawHeader(header) != kRarSuccess || header.type != kServiceHeader ||
            ParseEntry(header, entry) != kRarSuccess)
            break;
        position_ = header.next;
        if (entry.name == kCommentName) {
            comment_ = std::move(entry);
            break;
        }
    }
    // position_ is restored so that the entry walk still begins at the first header after the main
    // one.
    position_ = start;
}

int RarArchive::KeysFor(const RarEncryption& encryption, RarKeys& keys) {
    // Checks run in this order: unknown version or too costly a KDF count, then a damaged check
    // value, then a missing password. No key is derived for a record that fails any of them.
    if (encryption.version != kEncryptionAes256 || encryption.log2Count > HighestKdfLog2()) return kRarUnknownFormat;
    if (encryption.hasCheck && CheckValueSum(encryption.check) != encryption.checkSum) return kRarBadData;
    // The answer from passwordSource_ is kept for later headers and members. An empty answer is
    // dropped, so the source is asked again next time.
    if (!password_ && passwordSource_) password_ = passwordSource_();
    if (!password_ || password_->empty()) {
        password_.reset();
        return kRarMissingPassword;
    }
    keys = RarKeyCache::Instance().Keys(*password_, encryption.salt, encryption.log2Count);
    // A matching check value proves the key before any data is decrypted.
    if (encryption.hasCheck && keys.check != encryption.check) return kRarBadData;  // wrong password
    return kRarSuccess;
}

int RarArchive::TestData(const RarEntry& entry, const DataSink& sink) {
    if (entry.IsDirectory()) return kRarSuccess;
    // The password is checked first, so that a wrong one reads as such whatever else is amiss.
    RarKeys keys;
    if (entry.encryption.present) {
        if (const int result = KeysFor(entry.encryption, keys); result != kRarSuccess) return result;
    }
    // Only whole, stored members of known size can be tested.
    if (entry.IsSplit() || entry.Method() != kStoredMethod || (entry.fileFlags & kFileUnknownSize))
        return kRarUnknownFormat;
    std::optional<AesCbcCipher> cipher;
    if (entry.encryption.present) {
        cipher.emplace(keys.key, entry.encryption.iv, AesCbcCipher::Direction::Decrypt);
        if (!cipher->Ready()) return kRarNoMemory;
    }
    // chunk_ is reused from call to call and sized to the smaller of the data size and kChunkSize.
    chunk_.resize(static_cast<size_t>(std::min<uint64_t>(entry.dataSize, kChunkSize)));
    uint64_t done = 0;
    uint32_t crc = 0;
    while (done < entry.dataSize) {
        const std::span<uint8_t> piece(chunk_.data(), static_cast<size_t>(std::min<uint64_t>(entry.dataSize - done, kChunkSize)));
        if (!input_->ReadAt(entry.dataOffset + done, piece)) return kRarReadError;
        if (cipher && !cipher->Process(piece)) return kRarBadData;
        // Encrypted data is padded to whole blocks, so only the first unpackedSize bytes are
        // checksummed and passed on. For example, unpackedSize 20 with dataSize 32 gives 20 bytes
        // from one 32-byte piece.
        const uint64_t plainLeft = entry.unpackedSize > done ? entry.unpackedSize - done : 0;
        const std::span<const uint8_t> plain = piece.first(static_cast<size_t>(std::min<uint64_t>(piece.size(), plainLeft)));
        crc = Crc32(plain, crc);
        // A sink that returns false stops the test with kRarUnknown. With no sink, the data is
        // only checksummed.
        if (!plain.empty() && sink && !sink(plain)) return kRarUnknown;
        done += piece.size();
    }
    if (!entry.hasCrc) return kRarSuccess;
    const bool keyed = entry.encryption.present && entry.encryption.keyedSums;
    // With keyed sums, the stored value is the CRC transformed by the member's hash key, so the
    // plain CRC goes through KeyedCrc before the comparison.
    return (keyed ? KeyedCrc(keys.hashKey, crc) : crc) == entry.crc ? kRarSuccess : kRarBadData;
}

}  // namespace tavn::sys::rar
