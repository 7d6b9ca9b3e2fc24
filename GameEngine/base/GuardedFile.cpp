/*
 * Guards a file with a digest record and a last good copy. Load reads the file and, when no record
 * exists, hands it back as it stands and gives an accepted file its copy and record. With a record
 * it returns the file only when it is accepted and its digest matches, and otherwise goes to
 * Recover. Recover prefers the copy when it matches the record, renews the record when file and
 * copy agree, and otherwise reports the loss; damaged bytes are kept aside through KeepAside.
 */
#include "base/GuardedFile.h"

#include "base/SystemServices.h"
#include "sys/FileIo.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace tavn {
namespace {

constexpr size_t kDigestHexLength = 64;         // SHA-256 as lower-case hex
constexpr std::string_view kRecordGap = "  ";  // between the digest and the name, as sha256sum writes it
constexpr int kMaxKeptCopies = 9999;           // kept copies beyond this are not made

// The SHA-256 digest of the bytes as lower-case hex.
std::string Digest(std::span<const uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // Each digest byte becomes two characters, high nibble first: 0x3a gives "3a", so SHA-256's 32
    // bytes make 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

GuardedFile::GuardedFile(SystemServices& services, const char* module, std::string fileName)
    : services_(services), module_(module), fileName_(std::move(fileName)) {}

std::optional<std::vector<uint8_t>> GuardedFile::Load(const ContentCheck& check) {
    const auto file = sys::ReadFileBytes(Path(fileName_));
    // An empty check accepts any bytes that could be read.
    const bool accepted = file && (!check || check(*file));
    if (!sys::PathExists(Path(fileName_ + kRecordSuffix))) {
        std::string failure;
        // A missing file without a record returns nothing and reports nothing; only a file that
        // exists but cannot be read is reported.
        if (!file && sys::PathExists(Path(fileName_))) {
            services_.ReportError(module_, "%s %s", fileName_.c_str(), Fault(file, false).c_str());
        } else if (accepted && !WriteCopyAndRecord(*file, failure)) {
            services_.ReportError(module_, "%s could not be given its integrity record: %s", fileName_.c_str(),
                                  failure.c_str());
        }
        // A file the check refuses is still returned here, just without a record; the caller
        // decides what to do with it.
        return file;
    }
    const auto record = ReadRecord();
    // An absent or malformed record is an empty optional, which never equals a digest, so it
    // always leads to Recover.
    if (accepted && record == Digest(*file)) return file;
    return Recover(file, record, check);
}

std::optional<std::vector<uint8_t>> GuardedFile::Recover(const std::optional<Bytes>& file,
                                                         const std::optional<std::string>& record,
                                                         const ContentCheck& check) {
    const auto copy = sys::ReadFileBytes(Path(fileName_ + kCopySuffix));
    const bool copyAccepted = copy && (!check || check(*copy));
    // refused is true only when the bytes were read and the check turns them down; a missing or
    // unreadable file is described by whether it exists instead.
    const std::string fault = Fault(file, file && check && !check(*file));
    std::string failure;
    if (copyAccepted && record == Digest(*copy)) {
        const std::string kept = file ? KeptText(*file) : "";
        const std::string restored = Write(fileName_, *copy, failure)
                                         ? "the last good copy was restored"
                                         : "the last good copy was taken but could not replace it (" + failure + ")";
        services_.ReportError(module_, "%s %s; %s%s", fileName_.c_str(), fault.c_str(), restored.c_str(), kept.c_str());
        return copy;
    }
    // Reached when the record matches neither side; if file and copy hold the same accepted bytes,
    // the record alone is taken as damaged.
    if (copyAccepted && file == copy) {
        const char* renewed = Write(fileName_ + kRecordSuffix, AsBytes(RecordText(*file)), failure) ? "renewed" : "not renewed";
        services_.ReportError(module_, "The integrity record of %s is damaged; the file agrees with its last good copy "
                              "and was taken, the record %s", fileName_.c_str(), renewed);
        return file;
    }
    const std::string kept = file ? KeptText(*file) : "";
    services_.ReportError(module_, "%s %s and no good copy is left%s", fileName_.c_str(), fault.c_str(), kept.c_str());
    return std::nullopt;
}

std::string GuardedFile::Fault(const std::optional<Bytes>& file, bool refused) const {
    if (!file) return sys::PathExists(Path(fileName_)) ? "cannot be read" : "is missing";
    return refused ? "holds content its reader refuses" : "does not match its integrity record";
}

void GuardedFile::ReportDamaged(std::span<const uint8_t> bytes, const std::string& fault) {
    services_.ReportError(module_, "%s %s%s", fileName_.c_str(), fault.c_str(), KeptText(bytes).c_str());
}

std::string GuardedFile::KeptText(std::span<const uint8_t> bytes) {
    const auto kept = KeepAside(bytes);
    return kept ? "; the damaged file is kept as " + *kept : "; the damaged file could not be kept aside";
}

bool GuardedFile::Save(std::span<const uint8_t> bytes) {
    std::string failure;
    if (WriteCopyAndRecord(bytes, failure) && Write(fileName_, bytes, failure)) return true;
    services_.ReportError(module_, "%s could not be saved: %s", fileName_.c_str(), failure.c_str());
    return false;
}

std::optional<std::string> GuardedFile::KeepAside(std::span<const uint8_t> bytes) {
    // Tries .damaged.1 upward, skipping names in use; the first free name that cannot be written
    // ends the search rather than trying the next.
    for (int number = 1; number <= kMaxKeptCopies; ++number) {
        const std::string name = fileName_ + kKeptSuffix + std::to_string(number);
        if (sys::PathExists(Path(name))) continue;
        if (sys::WriteNewFile(Path(name), bytes)) return name;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> GuardedFile::ReadRecord() const {
    const auto bytes = sys::ReadFileBytes(Path(fileName_ + kRecordSuffix), kDigestHexLength + 1024);
    if (!bytes) return std::nullopt;
    const std::string text(bytes->begin(), bytes->end());
    const std::string digest = text.substr(0, kDigestHexLength);
    // A well-formed record for Save.dat is 64 lower-case hex characters, two spaces, "Save.dat"
    // and one line feed, with nothing before or after.
    const bool wellFormed = digest.size() == kDigestHexLength && std::ranges::all_of(digest, IsLowerHex) &&
                            text.substr(kDigestHexLength) == std::string(kRecordGap) + fileName_ + "\n";
    if (!wellFormed) return std::nullopt;
    return digest;
}

std::string GuardedFile::RecordText(std::span<const uint8_t> bytes) const {
    return Digest(bytes) + std::string(kRecordGap) + fileName_ + "\n";
}

bool GuardedFile::Write(const std::string& name, std::span<const uint8_t> bytes, std::string& failure) {
    std::string reason;
    if (sys::WriteFileAtomically(Path(name), bytes, sys::Flush::Now, &reason)) return true;
    // The failure names the file, so the caller's message shows which write went wrong.
    failure = name + ": " + reason;
    return false;
}

bool GuardedFile::WriteCopyAndRecord(std::span<const uint8_t> bytes, std::string& failure) {
    // The record is written only after the copy succeeds; failure then names the first write that
    // failed.
    return Write(fileName_ + kCopySuffix, bytes, failure) &&
           Write(fileName_ + kRecordSuffix, AsBytes(RecordText(bytes)), failure);
}

std::string GuardedFile::Path(const std::string& name) const { return services_.VariableFile(name); }

}  // namespace tavn
