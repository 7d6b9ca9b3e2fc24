// Where a sound's bytes come from.
#include "render/SoundSource.h"

#include "archive/ArchiveMember.h"
#include "archive/ArchiveNameResolver.h"
#include "archive/ArchiveNames.h"
#include "sys/FileIo.h"

namespace tavn {
namespace {

// A missing member leaves found false and bytes empty.
SoundSource FromArchive(const std::string& archive, std::string_view member, const std::string& password) {
    SoundSource source;
    ExtractedMember extracted = ExtractArchiveMember(archive, member, password);
    if (!extracted.Found()) return source;
    source.found = true;
    source.bytes = std::move(extracted.bytes);
    return source;
}

}  // namespace

bool TakeSound3DMarker(std::string& name) {
    // sizeof minus 1 is the marker's four characters without the terminator. Only the first
    // occurrence is removed.
    const size_t at = name.find(kSound3DMarker);
    if (at == std::string::npos) return false;
    name.erase(at, sizeof(kSound3DMarker) - 1);
    return true;
}

SoundSource FindSoundSource(const std::string& name, const ArchiveSelection& selection,
                            const std::string& password, bool readDisk) {
    // A loose file is preferred to any archive.
    const std::string path = InMediaFolder(name, selection);
    if (IsLooseFile(path)) {
        SoundSource source;
        source.onDisk = true;
        source.path = path;
        source.found = true;
        // Without readDisk, found is true and the caller opens the path itself. If reading fails,
        // found turns false while onDisk and path stay set.
        if (readDisk) {
            auto bytes = sys::ReadFileBytes(path);
            source.found = bytes.has_value();
            if (bytes) source.bytes = std::move(*bytes);
        }
        return source;
    }
    // A name that marks its own archive overrides the selection's default archive.
    if (const std::optional<ArchivePath> marked = SplitMarkedArchive(name))
        return FromArchive(marked->archive, marked->member, password);
    return FromArchive(selection.archiveName, name, password);
}

}  // namespace tavn
