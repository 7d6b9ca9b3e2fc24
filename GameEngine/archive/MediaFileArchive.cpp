/*
 * Serves Irrlicht's archive calls. Opening by name resolves and opens through OpenMediaFile, and
 * opening by index first looks the name up in the file list. The list is rebuilt lazily from the
 * default archive whenever the archive or password it was read with no longer matches the
 * selection.
 */
#include "archive/MediaFileArchive.h"

#include "archive/ArchiveMember.h"
#include "archive/IrrlichtReadFile.h"
#include "archive/MediaFiles.h"

#include <limits>

namespace tavn {

MediaFileArchive::MediaFileArchive(irr::io::IFileSystem& fileSystem, const ArchiveSelection& selection)
    : fileSystem_(fileSystem), selection_(selection), list_(Adopt(fileSystem.createEmptyFileList("", true, false))) {}

const irr::io::IFileList* MediaFileArchive::getFileList() const {
    if (!listed_ || listedArchive_ != selection_.archiveName || listedPassword_ != selection_.password) ListMembers();
    return list_.Get();
}

void MediaFileArchive::ListMembers() const {
    listed_ = true;
    listedArchive_ = selection_.archiveName;
    listedPassword_ = selection_.password;
    list_ = Adopt(fileSystem_.createEmptyFileList("", true, false));
    irr::u32 id = 0;
    for (const ListedMember& member : ListRarMembers(selection_.archiveName, selection_.password)) {
        // Sizes past the 32-bit range are clamped, so a 5 GiB member is listed as 4,294,967,295
        // bytes.
        const auto size = static_cast<irr::u32>(std::min<uint64_t>(member.unpackedSize, std::numeric_limits<irr::u32>::max()));
        list_->addItem(member.name.c_str(), 0, size, member.directory, id++);
    }
    // Sorting may reorder the entries, so a list index need not equal the id given above.
    list_->sort();
}

irr::io::IReadFile* MediaFileArchive::createAndOpenFile(const irr::io::path& filename) {
    OpenedFile opened = OpenMediaFile(filename.c_str(), selection_);
    // A member the archive lacks is refused rather than served as an empty file, which leaves the
    // name to Irrlicht.
    if (!opened.reader || opened.memberMissing) return nullptr;
    return new IrrlichtReadFile(std::move(opened.reader), filename);
}

irr::io::IReadFile* MediaFileArchive::createAndOpenFile(irr::u32 index) {
    const irr::io::IFileList* list = getFileList();
    // Indexes out of range return null; any other index reopens the file by its listed full name.
    if (index >= list->getFileCount()) return nullptr;
    return createAndOpenFile(list->getFullFileName(index));
}

bool AttachMediaFiles(irr::io::IFileSystem& fileSystem, const ArchiveSelection& selection) {
    IrrlichtRef<MediaFileArchive> archive = Adopt(new MediaFileArchive(fileSystem, selection));
    // Irrlicht 1.8 takes over the reference it is handed here (it drops its archives when it
    // is destroyed) without grabbing one of its own.
    if (!fileSystem.addFileArchive(archive.Get())) return false;
    archive.Release();
    return true;
}

}  // namespace tavn
