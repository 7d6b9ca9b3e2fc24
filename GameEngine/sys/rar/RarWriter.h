// Writes RAR 5 archives as this engine reads them: stored members, optionally with their data
// encrypted (AES-256-CBC, one random salt per archive, a random IV per member, the password check
// value and keyed CRC-32 values) and optionally with every header after the first encrypted as
// well; an optional comment. Used by the fsp tool, the media kit, tests and benchmarks.
#pragma once

#include "sys/rar/RarCrypto.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavn::sys::rar {

struct RarWriteOptions {
    std::string password;                // empty: nothing is encrypted
    bool encryptHeaders = false;         // encrypt the headers too (needs a password)
    uint8_t kdfLog2 = kDefaultKdfLog2;   // PBKDF2 rounds as a power of two
    std::string comment;                 // archive comment; empty for none
};

class RarWriter {
public:
    explicit RarWriter(RarWriteOptions options);

    bool Ready() const { return ready_; }  // false when the options are unusable or randomness failed

    // Adds a stored member; false when the name is empty or too long, or the writer is not ready.
    bool Add(const std::string& name, std::span<const uint8_t> bytes, uint32_t modified = 0);
    // Adds a folder entry (no data), as the RAR archiver writes before a folder's files.
    bool AddFolder(const std::string& name);
    // The whole archive, ended; nothing when the writer is not ready.
    std::optional<std::vector<uint8_t>> Finish();
    // Finishes the archive and replaces the file by it atomically; false on failure.
    bool WriteTo(const std::string& path);

private:
    void AppendHeader(uint64_t type, uint64_t flags, const std::vector<uint8_t>& body,
                      const std::vector<uint8_t>& extra, uint64_t dataSize);
    std::vector<uint8_t> EncryptionRecord(const Iv& iv) const;
    void AppendMember(const std::string& name, uint64_t type, std::span<const uint8_t> bytes, uint32_t modified,
                      bool encrypt);

    RarWriteOptions options_;     // what was asked for
    bool ready_ = false;          // usable
    bool encrypted_ = false;      // member data is encrypted
    bool encryptingHeaders_ = false;  // headers from here on are encrypted
    Salt salt_{};                 // the archive's one salt
    RarKeys keys_;                // derived from password and salt
    std::vector<uint8_t> out_;    // the archive so far
};

}  // namespace tavn::sys::rar
