/*
 * Extracts an archive member named "archive::member", choosing the zip or RAR reader by archive
 * kind, then scans the buffer with a cursor that only moves forward.
 */
#include "archive/MemoryReader.h"

#include "archive/ArchiveMember.h"
#include "archive/ArchiveNames.h"

#include <algorithm>

namespace tavn {

bool MemoryReader::ExtractMember(std::string_view name, const std::string& password) {
    // State is reset first, so a failed extraction leaves an empty buffer and a cleared loaded
    // flag even after an earlier success.
    bytes_.clear();
    cursor_ = 0;
    loaded_ = false;
    const std::optional<ArchivePath> path = SplitAtSeparator(name);
    if (!path || !MentionsArchiveKind(name)) return false;
    ExtractedMember extracted = KindOfArchive(path->archive) == ArchiveKind::Zip
                                    ? ExtractZipMember(path->archive, path->member, password)
                                    : ExtractRarMember(path->archive, path->member, password, kMemoryReaderCommentBuffer);
    if (!extracted.Found()) return false;
    bytes_ = std::move(extracted.bytes);
    loaded_ = true;
    return true;
}

size_t MemoryReader::CountByte(uint8_t value) const {
    return static_cast<size_t>(std::count(bytes_.begin(), bytes_.end(), value));
}

size_t MemoryReader::SkipPast(size_t count, uint8_t value) {
    size_t passed = 0;
    while (passed < count && cursor_ < bytes_.size()) {
        // The cursor moves past every byte, not only matches; over "a\nb\nc" with count 1 and '\n'
        // it stops at 2.
        if (bytes_[cursor_++] == value) ++passed;
    }
    return passed;
}

}  // namespace tavn
