/*
 * Opens a regular file on disk for binary reading and serves reads, seeks and positions through
 * stdio; its size is fixed when it is opened.
 */
#include "archive/DiskFileReader.h"

#include "archive/ArchiveNameResolver.h"

namespace tavn {

std::unique_ptr<DiskFileReader> DiskFileReader::Open(const std::string& path) {
    if (!IsLooseFile(path)) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    // The reader owns the file from here, so each early return below closes it.
    std::unique_ptr<DiskFileReader> reader(new DiskFileReader(file, 0));
    // The size comes from seeking to the end, reading the position, and seeking back to the start.
    if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
    reader->size_ = static_cast<uint64_t>(end);
    return reader;
}

size_t DiskFileReader::Read(void* destination, size_t count) {
    return count == 0 ? 0 : std::fread(destination, 1, count, file_.get());
}

bool DiskFileReader::Seek(int64_t offset, bool relative) {
    return std::fseek(file_.get(), static_cast<long>(offset), relative ? SEEK_CUR : SEEK_SET) == 0;
}

uint64_t DiskFileReader::Position() const {
    const long position = std::ftell(file_.get());
    // A failed ftell reads as position 0.
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

}  // namespace tavn
