// Where a RAR archive's bytes come from: a file on disk read at given offsets, or bytes already in
// memory. Reads never go past the end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tavn::sys::rar {

// Which file, in which state: equal while the file at the path is the same and unchanged.
struct RarFileIdentity {
    std::string path;              // as opened
    uint64_t device = 0;           // the file system's device
    uint64_t inode = 0;            // the file on it
    uint64_t size = 0;             // bytes
    int64_t modifiedSeconds = 0;   // last modification
    int64_t modifiedNanoseconds = 0;

    bool operator==(const RarFileIdentity&) const = default;
};

class RarInput {
public:
    virtual ~RarInput() = default;
    virtual uint64_t Size() const = 0;  // bytes in the archive
    // Fills out from the offset; false when the bytes are not all there or the read failed.
    virtual bool ReadAt(uint64_t offset, std::span<uint8_t> out) = 0;
    // The file behind the bytes as it was when opened; nothing for bytes in memory.
    virtual std::optional<RarFileIdentity> Identity() const { return std::nullopt; }
};

// The file opened for reading, or nothing when it does not open.
std::unique_ptr<RarInput> OpenFileInput(const std::string& path);
// The bytes, which must outlive the input.
std::unique_ptr<RarInput> MemoryInput(std::span<const uint8_t> bytes);

}  // namespace tavn::sys::rar
