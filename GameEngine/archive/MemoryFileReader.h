// A file reader over bytes in memory: an archive member extracted whole. Reads stop at the end;
// seeks are kept between the start and the end.
#pragma once

#include "archive/FileReader.h"

#include <vector>

namespace tavn {

class MemoryFileReader final : public FileReader {
public:
    explicit MemoryFileReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    Source Origin() const override { return Source::Memory; }
    size_t Read(void* destination, size_t count) override;
    bool Seek(int64_t offset, bool relative) override;
    uint64_t Position() const override { return position_; }
    uint64_t Size() const override { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;  // the member
    size_t position_ = 0;         // next byte to read, at most the size
};

}  // namespace tavn
