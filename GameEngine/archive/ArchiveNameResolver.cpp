/*
 * Resolves a requested media name to a disk path or an archive member name, arming or disarming
 * the file reader's archive to match; a loose file in the media folder is checked first.
 */
#include "archive/ArchiveNameResolver.h"

#include "archive/ArmedArchive.h"
#include "sys/FileIo.h"

#include <filesystem>

namespace tavn {

bool IsLooseFile(const std::string& path) {
    std::error_code error;
    // The error_code overload reports a missing path as false instead of throwing.
    return std::filesystem::is_regular_file(path, error) && sys::CanOpenForReading(path);
}

std::optional<std::string> ResolveName(const char* requested, const ArchiveSelection& selection) {
    if (!requested) return std::nullopt;
    const std::string name = requested;
    const std::string path = InMediaFolder(name, selection);
    if (IsLooseFile(path)) {
        CReadFile_SetRARArchiveFilenameAndPassword(nullptr, nullptr);
        return path;
    }
    if (const std::optional<ArchivePath> marked = SplitMarkedArchive(name)) {
        CReadFile_SetRARArchiveFilenameAndPassword(marked->archive.c_str(), selection.password.c_str());
        return marked->member;
    }
    // The name goes back unchanged, without the media folder, as a member of the default archive.
    CReadFile_SetRARArchiveFilenameAndPassword(selection.archiveName.c_str(), selection.password.c_str());
    return name;
}

}  // namespace tavn
