/*
 * Builds a RAR 5 archive in memory, in out_. The constructor checks the options, draws the salt
 * and fetches keys from the shared cache. It then writes the signature, an optional plain
 * encryption header, the main header and the comment. Add and AddFolder append members, and Finish
 * appends the end header and hands the bytes over once. Every header goes through AppendHeader,
 * which frames it, takes its CRC and, once header encryption has begun, encrypts it.
 */
#include "sys/rar/RarWriter.h"

#include "sys/FileIo.h"
#include "sys/rar/AesCbcCipher.h"
#include "sys/rar/RarKeyCache.h"

#include <algorithm>

namespace tavn::sys::rar {
namespace {

constexpr uint64_t kRegularFileAttributes = 0100644;  // Unix: regular file, rw-r--r--
constexpr uint64_t kFolderAttributes = 040755;        // Unix: folder, rwxr-xr-x

void PutBytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

}  // namespace

RarWriter::RarWriter(RarWriteOptions options) : options_(std::move(options)) {
    encrypted_ = !options_.password.empty();
    // Header encryption without a password, or a round count above kHighestKdfLog2, returns with
    // ready_ still false and nothing written.
    if (options_.encryptHeaders && !encrypted_) return;
    if (options_.kdfLog2 > kHighestKdfLog2) return;
    if (encrypted_) {
        if (!RandomBytes(salt_)) return;
        keys_ = RarKeyCache::Instance().Keys(options_.password, salt_, options_.kdfLog2);
    }
    PutBytes(out_, kSignature);
    if (options_.encryptHeaders) {
        std::vector<uint8_t> body;
        PutVint(body, kEncryptionAes256);
        PutVint(body, kEncryptionHasCheck);
        body.push_back(options_.kdfLog2);
        PutBytes(body, salt_);
        PutBytes(body, keys_.check);
        PutBytes(body, CheckValueSum(keys_.check));
        // This header stays plain because it carries the salt and check value needed to derive the
        // key for the later headers; encryptingHeaders_ is set only after it is written.
        AppendHeader(kEncryptionHeader, 0, body, {}, 0);  // itself plain
        encryptingHeaders_ = true;
    }
    std::vector<uint8_t> mainBody;
    PutVint(mainBody, 0);  // archive flags
    // ready_ is set here, before the main header and comment are appended, so that a failed random
    // draw or cipher inside them can clear it again.
    ready_ = true;
    AppendHeader(kMainHeader, 0, mainBody, {}, 0);
    if (!options_.comment.empty()) {
        const auto* text = reinterpret_cast<const uint8_t*>(options_.comment.data());
        AppendMember(kCommentName, kServiceHeader, std::span(text, options_.comment.size()), 0, false);
    }
}

bool RarWriter::Add(const std::string& name, std::span<const uint8_t> bytes, uint32_t modified) {
    if (!ready_ || name.empty() || name.size() > kMaxNameBytes) return false;
    AppendMember(name, kFileHeader, bytes, modified, encrypted_);
    // Returning ready_ rather than true reports a failure inside AppendMember, which has no result
    // of its own.
    return ready_;
}

bool RarWriter::AddFolder(const std::string& name) {
    if (!ready_ || name.empty() || name.size() > kMaxNameBytes) return false;
    std::vector<uint8_t> body;
    PutVint(body, kFileDirectory);
    PutVint(body, 0);  // unpacked size
    PutVint(body, kFolderAttributes);
    PutVint(body, kStoredMethod << kMethodShift);
    PutVint(body, kHostUnix);
    PutVint(body, name.size());
    body.insert(body.end(), name.begin(), name.end());
    AppendHeader(kFileHeader, 0, body, {}, 0);
    return ready_;
}

std::optional<std::vector<uint8_t>> RarWriter::Finish() {
    if (!ready_) return std::nullopt;
    std::vector<uint8_t> body;
    PutVint(body, 0);  // end flags: the last volume
    AppendHeader(kEndHeader, 0, body, {}, 0);
    if (!ready_) return std::nullopt;
    // out_ is moved away, so clearing ready_ makes later calls fail rather than work on an emptied
    // archive.
    ready_ = false;
    return std::move(out_);
}

bool RarWriter::WriteTo(const std::string& path) {
    const auto bytes = Finish();
    return bytes && WriteFileAtomically(path, *bytes);
}

void RarWriter::AppendHeader(uint64_t type, uint64_t flags, const std::vector<uint8_t>& body,
                             const std::vector<uint8_t>& extra, uint64_t dataSize) {
    std::vector<uint8_t> fields;
    PutVint(fields, type);
    // The extra-area and data-area flags follow from the arguments, so callers pass only their own
    // flags.
    PutVint(fields, flags | (extra.empty() ? 0 : kHeaderHasExtra) | (dataSize > 0 ? kHeaderHasData : 0));
    if (!extra.empty()) PutVint(fields, extra.size());
    if (dataSize > 0) PutVint(fields, dataSize);
    PutBytes(fields, body);
    PutBytes(fields, extra);
    std::vector<uint8_t> sized;
    // The CRC-32 covers the size vint and the fields after it, and is written as 4 bytes in front
    // of them.
    PutVint(sized, fields.size());
    PutBytes(sized, fields);
    std::vector<uint8_t> header;
    PutU32(header, Crc32(sized));
    PutBytes(header, sized);
    if (!encryptingHeaders_) {
        PutBytes(out_, header);
        return;
    }
    Iv iv{};
    // Zero padding to whole cipher blocks comes after the CRC was taken; the IV is written in
    // front of the encrypted header.
    header.resize(static_cast<size_t>(PaddedToBlock(header.size())), 0);
    if (!RandomBytes(iv)) {
        ready_ = false;
        return;
    }
    AesCbcCipher cipher(keys_.key, iv, AesCbcCipher::Direction::Encrypt);
    if (!cipher.Process(header)) ready_ = false;
    PutBytes(out_, iv);
    PutBytes(out_, header);
}

std::vector<uint8_t> RarWriter::EncryptionRecord(const Iv& iv) const {
    std::vector<uint8_t> record;
    PutVint(record, kEncryptionRecord);
    PutVint(record, kEncryptionAes256);
    PutVint(record, kEncryptionHasCheck | kEncryptionKeyedSums);
    record.push_back(options_.kdfLog2);
    PutBytes(record, salt_);
    PutBytes(record, iv);
    PutBytes(record, keys_.check);
    PutBytes(record, CheckValueSum(keys_.check));
    std::vector<uint8_t> sized;
    PutVint(sized, record.size());
    PutBytes(sized, record);
    return sized;
}

void RarWriter::AppendMember(const std::string& name, uint64_t type, std::span<const uint8_t> bytes,
                             uint32_t modified, bool encrypt) {
    const uint32_t crc = Crc32(bytes);
    std::vector<uint8_t> body;
    PutVint(body, kFileHasCrc | (modified != 0 ? kFileHasTime : 0));
    PutVint(body, bytes.size());
    PutVint(body, kRegularFileAttributes);
    if (modified != 0) PutU32(body, modified);
    // Encrypted members store the CRC keyed with the hash key instead of the plain one.
    PutU32(body, encrypt ? KeyedCrc(keys_.hashKey, crc) : crc);
    PutVint(body, kStoredMethod << kMethodShift);
    PutVint(body, kHostUnix);
    PutVint(body, name.size());
    body.insert(body.end(), name.begin(), name.end());
    if (!encrypt) {
        AppendHeader(type, 0, body, {}, bytes.size());
        PutBytes(out_, bytes);
        return;
    }
    Iv iv{};
    if (!RandomBytes(iv)) {
        ready_ = false;
        return;
    }
    // The data area gets the padded length while the header keeps the true size: with AES's
    // 16-byte blocks, a 20-byte member has a 32-byte data area and unpacked size 20.
    const size_t padded = static_cast<size_t>(PaddedToBlock(bytes.size()));
    AppendHeader(type, 0, body, EncryptionRecord(iv), padded);
    const size_t start = out_.size();
    PutBytes(out_, bytes);
    out_.resize(start + padded, 0);
    AesCbcCipher cipher(keys_.key, iv, AesCbcCipher::Direction::Encrypt);
    // Only the bytes from start on are encrypted, in place, so the header just written before them
    // stays as it is.
    if (!cipher.Process(std::span(out_).subspan(start))) ready_ = false;
}

}  // namespace tavn::sys::rar
