/*
 * Opens a name either from the armed archive, extracting the member into memory, or from disk.
 * OpenMediaFile runs the name resolution and the opening under one lock.
 */
#include "archive/MediaFiles.h"

#include "archive/ArchiveMember.h"
#include "archive/ArchiveNameResolver.h"
#include "archive/ArmedArchive.h"
#include "archive/DiskFileReader.h"
#include "archive/MemoryFileReader.h"

namespace tavn {

OpenedFile OpenFileReader(const std::string& name) {
    OpenedFile opened;
    if (name.empty()) return opened;
    const ArmedArchive armed = CurrentArmedArchive();
    if (!armed.armed) {
        opened.reader = DiskFileReader::Open(name);
        return opened;
    }
    ExtractedMember member = ExtractRarMember(armed.archive, name, armed.password, kFileReaderCommentBuffer);
    // A failure yields no reader. A missing member still yields a reader over the returned bytes,
    // with a flag so callers can tell the two cases apart.
    if (member.outcome == ExtractedMember::Outcome::Failed) return opened;
    opened.memberMissing = member.outcome == ExtractedMember::Outcome::NotFound;
    opened.reader = std::make_unique<MemoryFileReader>(std::move(member.bytes));
    return opened;
}

OpenedFile OpenMediaFile(const char* requested, const ArchiveSelection& selection) {
    std::lock_guard lock(MediaFileLock());
    const auto name = ResolveName(requested, selection);
    if (!name) return OpenedFile{};
    return OpenFileReader(*name);
}

}  // namespace tavn
