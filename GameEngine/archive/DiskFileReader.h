// A file reader over a file on disk.
#pragma once

#include "archive/FileReader.h"

#include <cstdio>
#include <memory>
#include <string>

namespace tavn {

class DiskFileReader final : public FileReader {
public:
    // The file opened for reading, or nothing when it does not open or is not a regular file.
    static std::unique_ptr<DiskFileReader> Open(const std::string& path);

    Source Origin() const override { return Source::Disk; }
    size_t Read(void* destination, size_t count) override;
    bool Seek(int64_t offset, bool relative) override;
    uint64_t Position() const override;
    uint64_t Size() const override { return size_; }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    DiskFileReader(std::FILE* file, uint64_t size) : file_(file), size_(size) {}

    std::unique_ptr<std::FILE, Closer> file_;  // open for reading
    uint64_t size_;                            // length at open
};

}  // namespace tavn
