// Reads a RAR 5 archive member by member: the signature, the main, file, service, encryption and
// end headers with their CRC-32 checks, stored members (plain or AES-256-CBC encrypted) with their
// CRC-32 (keyed or plain) checked, and archives whose headers are encrypted. Compressed and split
// members are listed but not unpacked. Every result is one of the codes of RarResult.h; damaged
// input ends the walk with bad data (or cut short, when the end header is missing) and never reads
// outside the archive. The first header read walks every header once into an index, remembered
// for archive files in RarIndexCache; later headers come from it.
#pragma once

#include "sys/rar/RarCrypto.h"
#include "sys/rar/RarInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavn::sys::rar {

// The encryption record of a member, or of the archive's headers.
struct RarEncryption {
    bool present = false;    // the record was there
    uint64_t version = 0;    // 0: AES-256
    uint8_t log2Count = 0;   // PBKDF2 rounds as a power of two
    Salt salt{};             // PBKDF2 salt
    Iv iv{};                 // CBC start vector (members only)
    bool hasCheck = false;   // the password check value is there
    CheckValue check{};      // password check value
    CheckSum checkSum{};     // its own checksum
    bool keyedSums = false;  // stored checksums are keyed with the hash key
};

// One member as its file or service header describes it.
struct RarEntry {
    std::string name;            // UTF-8, "/" between folders
    uint64_t headerFlags = 0;    // flags common to all headers
    uint64_t fileFlags = 0;      // directory, time, CRC, unknown size
    uint64_t unpackedSize = 0;   // bytes once unpacked
    uint64_t attributes = 0;     // the host system's file attributes
    uint32_t modified = 0;       // Unix time, 0 when absent
    uint32_t crc = 0;            // CRC-32 of the unpacked bytes (keyed when so marked)
    bool hasCrc = false;         // the CRC field was there
    uint64_t compression = 0;    // compression information
    uint64_t hostOs = 0;         // 0 Windows, 1 Unix
    uint64_t dataOffset = 0;     // where the data area starts in the archive
    uint64_t dataSize = 0;       // data area bytes (with padding when encrypted)
    RarEncryption encryption;    // set when the data is encrypted

    bool IsDirectory() const;    // a folder
    bool IsSplit() const;        // part of the data lies in another volume
    uint64_t Method() const;     // 0 stored, 1 to 5 compressed
};

struct RarIndex;

class RarArchive {
public:
    // Asked once when a password is first needed; nothing when none is given.
    using PasswordSource = std::function<std::optional<std::string>()>;
    // Receives the unpacked bytes in order; false stops the operation.
    using DataSink = std::function<bool(std::span<const uint8_t>)>;

    // An archive with more members is indexed this far and walked as read beyond, never remembered.
    static constexpr size_t kMaxIndexedMembers = size_t{1} << 16;

    // Counts above this are refused rather than derived.
    static void SetHighestKdfLog2(uint8_t log2Count);
    static uint8_t HighestKdfLog2();

    RarArchive();
    ~RarArchive();
    RarArchive(const RarArchive&) = delete;
    RarArchive& operator=(const RarArchive&) = delete;

    // Reads the signature and the first header; with encrypted headers, the rest waits for the password.
    int Open(std::unique_ptr<RarInput> input);
    void SetPasswordSource(PasswordSource source) { passwordSource_ = std::move(source); }

    // The next member's header; end of archive after the last.
    int ReadHeader(RarEntry& entry);
    // Skips or tests the member whose header was read last; testing delivers its bytes to the sink.
    int ProcessFile(int operation, const DataSink& sink);

    bool HeadersEncrypted() const { return headersEncrypted_; }
    uint64_t ArchiveFlags() const { return archiveFlags_; }  // flags of the main header
    bool HasComment() const { return comment_.has_value(); }
    // The archive comment's bytes (read at open unless the headers are encrypted).
    int ReadComment(std::vector<uint8_t>& text);

private:
    struct RawHeader {
        uint64_t type = 0;                 // header type
        uint64_t flags = 0;                // common flags
        std::vector<uint8_t> bytes;        // the whole header, CRC first
        size_t bodyBegin = 0;              // type-specific fields start here
        size_t bodyEnd = 0;                // and end here, where the extra area starts
        uint64_t dataOffset = 0;           // data area
        uint64_t dataSize = 0;
        uint64_t next = 0;                 // where the next header starts
    };

    int LoadIndex();
    std::shared_ptr<const RarIndex> WalkIntoIndex();
    int WalkToNextEntry(RarEntry& entry);
    int ReadRawHeader(RawHeader& header);
    int ReadPlainHeaderBytes(std::vector<uint8_t>& bytes, uint64_t& end);
    int ReadEncryptedHeaderBytes(std::vector<uint8_t>& bytes, uint64_t& end);
    int ParseRawHeader(std::vector<uint8_t> bytes, uint64_t end, RawHeader& header) const;
    int ParseMainHeader(const RawHeader& header);
    int ParseEntry(const RawHeader& header, RarEntry& entry) const;
    int ReadMainHeaderWhenEncrypted();
    void FindComment();
    int KeysFor(const RarEncryption& encryption, RarKeys& keys);
    int TestData(const RarEntry& entry, const DataSink& sink);

    std::unique_ptr<RarInput> input_;     // the archive's bytes; empty until opened
    uint64_t position_ = 0;               // next header
    int walkEnd_ = 0;                     // how the walk ended: end, cut short, damage; 0 while it goes on
    std::shared_ptr<const RarIndex> index_;  // the members, walked or remembered; empty until the first header
    size_t nextEntry_ = 0;                // the index's next member to hand out
    bool headersEncrypted_ = false;       // an archive encryption header came first
    bool mainRead_ = false;               // the main header has been read
    RarEncryption headerEncryption_;      // the archive encryption header's record
    uint64_t archiveFlags_ = 0;           // from the main header
    std::optional<RarEntry> current_;     // member whose header was read last, until processed
    std::optional<RarEntry> comment_;     // the comment's service header
    PasswordSource passwordSource_;       // where the password comes from
    std::optional<std::string> password_; // the password, once given
    std::vector<uint8_t> chunk_;          // data read, decrypted and delivered piece by piece
};

}  // namespace tavn::sys::rar
