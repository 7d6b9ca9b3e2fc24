// One interface for every file the engine reads: a disk file, or a member extracted into memory.
// Which one is chosen when a name is opened (OpenFileReader); readers close what they own when
// destroyed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavn {

class FileReader {
public:
    enum class Source { Disk, Memory };

    virtual ~FileReader() = default;

    virtual Source Origin() const = 0;                             // where the bytes come from
    virtual size_t Read(void* destination, size_t count) = 0;      // bytes read; fewer at the end
    virtual bool Seek(int64_t offset, bool relative) = 0;          // from here or from the start
    virtual uint64_t Position() const = 0;                         // offset from the start
    virtual uint64_t Size() const = 0;                             // as recorded at open
};

}  // namespace tavn
