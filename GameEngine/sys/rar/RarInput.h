// Where a RAR archive's bytes come from: a file on disk read at given offsets, or bytes already in
// memory. Reads never go past the end.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tavn::sys::rar {

class RarInput {
public:
    virtual ~RarInput() = default;
    virtual uint64_t Size() const = 0;  // bytes in the archive
    // Fills out from the offset; false when the bytes are not all there or the read failed.
    virtual bool ReadAt(uint64_t offset, std::span<uint8_t> out) = 0;
};

// The file opened for reading, or nothing when it does not open.
std::unique_ptr<RarInput> OpenFileInput(const std::string& path);
// The bytes, which must outlive the input.
std::unique_ptr<RarInput> MemoryInput(std::span<const uint8_t> bytes);

}  // namespace tavn::sys::rar
