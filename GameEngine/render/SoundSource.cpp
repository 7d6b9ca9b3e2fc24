// Where a sound's bytes come from.
#include "render/SoundSource.h"

#include "archive/ArchiveMember.h"
#include "archive/ArchiveNameResolver.h"
#include "sys/FileIo.h"

namespace tavn {
namespace {

constexpr size_t kArchiveEndingLength = 4;  // ".fsp"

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
    const size_t at = name.find(kSound3DMarker);
    if (at == std::string::npos) return false;
    name.erase(at, sizeof(kSound3DMarker) - 1);
    return true;
}

SoundSource FindSoundSource(const std::string& name, const ArchiveSelection& selection,
                            const std::string& password, bool readDisk) {
    std::string path = name;
    if (!selection.mediaFolder.empty() && !name.starts_with(selection.mediaFolder))
        path = selection.mediaFolder + "/" + name;
    if (IsLooseFile(path)) {
        SoundSource source;
        source.onDisk = true;
        source.path = path;
        source.found = true;
        if (readDisk) {
            auto bytes = sys::ReadFileBytes(path);
            source.found = bytes.has_value();
            if (bytes) source.bytes = std::move(*bytes);
        }
        return source;
    }
    if (const size_t mark = FindArchivePath(name); mark != std::string::npos) {
        const std::string archive = name.substr(0, mark + kArchiveEndingLength);
        return FromArchive(archive, std::string_view(name).substr(mark + kArchiveEndingLength + 2), password);
    }
    return FromArchive(selection.archiveName, name, password);
}

}  // namespace tavn
