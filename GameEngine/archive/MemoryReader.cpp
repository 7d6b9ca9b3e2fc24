#include "archive/MemoryReader.h"

#include "archive/ArchiveMember.h"
#include "archive/ArchiveNameResolver.h"
#include "text/TextUtilities.h"

#include <algorithm>

namespace tavn {
namespace {

constexpr std::string_view kArchiveKinds[] = {".zip", ".rar", ".fsp"};  // one must appear in the name

bool NamesAnArchiveKind(std::string_view name) {
    return std::any_of(std::begin(kArchiveKinds), std::end(kArchiveKinds),
                       [&](std::string_view kind) { return name.find(kind) != std::string_view::npos; });
}

bool IsZipArchive(std::string_view archive) {
    return archive.size() >= 4 && EqualsIgnoringCase(archive.substr(archive.size() - 4), ".zip");
}

}  // namespace

bool MemoryReader::ExtractMember(std::string_view name, const std::string& password) {
    bytes_.clear();
    cursor_ = 0;
    loaded_ = false;
    const size_t separator = name.find(kArchiveSeparator);
    if (separator == std::string_view::npos || !NamesAnArchiveKind(name)) return false;
    const std::string archive(name.substr(0, separator));
    const std::string_view member = name.substr(separator + kArchiveSeparator.size());
    ExtractedMember extracted = IsZipArchive(archive)
                                    ? ExtractZipMember(archive, member, password)
                                    : ExtractRarMember(archive, member, password, kMemoryReaderCommentBuffer);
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
        if (bytes_[cursor_++] == value) ++passed;
    }
    return passed;
}

}  // namespace tavn
