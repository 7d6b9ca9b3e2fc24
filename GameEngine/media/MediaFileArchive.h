// Joins the name resolver to Irrlicht's file system: added as a file archive, it answers every
// name Irrlicht opens (meshes, textures, anything a loader asks for) with a loose file, a member of
// a named ".fsp" archive, or a member of the default archive, resolving and opening under
// MediaFileLock. Names found nowhere are left to Irrlicht. Its file list holds the default
// archive's members, so that existence checks find them.
#pragma once

#include "media/ArchiveSelection.h"
#include "core/IrrlichtApi.h"

namespace tavn {

class MediaFileArchive final : public irr::io::IFileArchive {
public:
    MediaFileArchive(irr::io::IFileSystem& fileSystem, const ArchiveSelection& selection);
    ~MediaFileArchive() override;
    MediaFileArchive(const MediaFileArchive&) = delete;
    MediaFileArchive& operator=(const MediaFileArchive&) = delete;

    irr::io::IReadFile* createAndOpenFile(const irr::io::path& filename) override;
    irr::io::IReadFile* createAndOpenFile(irr::u32 index) override;  // by file-list index
    const irr::io::IFileList* getFileList() const override { return list_; }

private:
    const ArchiveSelection& selection_;  // default archive and password, filled at start-up
    irr::io::IFileList* list_;           // the default archive's members
};

// Adds the resolver to the file system, ahead of its disk look-ups; false when Irrlicht refused.
bool AttachMediaFiles(irr::io::IFileSystem& fileSystem, const ArchiveSelection& selection);

}  // namespace tavn
