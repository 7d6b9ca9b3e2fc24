#include "archive/ArchiveNameResolver.h"

#include "archive/ArmedArchive.h"
#include "sys/FileIo.h"

#include <algorithm>
#include <filesystem>

namespace tavn {
namespace {

constexpr std::string_view kLowerArchiveMark = ".fsp::";
constexpr std::string_view kUpperArchiveMark = ".FSP::";
constexpr size_t kArchiveExtensionLength = 4;  // ".fsp"

}  // namespace

size_t FindArchivePath(std::string_view name) {
    return std::min(name.find(kLowerArchiveMark), name.find(kUpperArchiveMark));
}

bool IsLooseFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && sys::CanOpenForReading(path);
}

std::optional<std::string> ResolveName(const char* requested, const ArchiveSelection& selection) {
    if (!requested) return std::nullopt;
    const std::string name = requested;
    std::string path = name;
    if (!selection.mediaFolder.empty() && !name.starts_with(selection.mediaFolder))
        path = selection.mediaFolder + "/" + name;
    if (IsLooseFile(path)) {
        CReadFile_SetRARArchiveFilenameAndPassword(nullptr, nullptr);
        return path;
    }
    if (const size_t mark = FindArchivePath(name); mark != std::string::npos) {
        const std::string archive = name.substr(0, mark + kArchiveExtensionLength);
        CReadFile_SetRARArchiveFilenameAndPassword(archive.c_str(), selection.password.c_str());
        return name.substr(mark + kArchiveExtensionLength + kArchiveSeparator.size());
    }
    CReadFile_SetRARArchiveFilenameAndPassword(selection.archiveName.c_str(), selection.password.c_str());
    return name;
}

}  // namespace tavn
