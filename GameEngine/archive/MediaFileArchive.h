// Joins the name resolver to Irrlicht's file system: added as a file archive, it answers every
// name Irrlicht opens (meshes, textures, anything a loader asks for) with a loose file, a member of
// a named ".fsp" archive, or a member of the default archive, resolving and opening under
// MediaFileLock. Names found nowhere are left to Irrlicht. Its file list holds the default
// archive's members, so that existence checks find them; it is read again whenever the default
// archive or its password changed since (the game sets the password after the device opened).
#pragma once

#include "archive/ArchiveSelection.h"
#include "core/IrrlichtApi.h"
#include "core/IrrlichtRef.h"

#include <string>

namespace tavn {

class MediaFileArchive final : public irr::io::IFileArchive {
public:
    MediaFileArchive(irr::io::IFileSystem& fileSystem, const ArchiveSelection& selection);
    MediaFileArchive(const MediaFileArchive&) = delete;
    MediaFileArchive& operator=(const MediaFileArchive&) = delete;

    irr::io::IReadFile* createAndOpenFile(const irr::io::path& filename) override;
    irr::io::IReadFile* createAndOpenFile(irr::u32 index) override;  // by file-list index
    const irr::io::IFileList* getFileList() const override;

private:
    void ListMembers() const;

    irr::io::IFileSystem& fileSystem_;   // makes the lists; owns this archive
    const ArchiveSelection& selection_;  // default archive and password, filled at start-up
    mutable IrrlichtRef<irr::io::IFileList> list_;  // the default archive's members
    mutable std::string listedArchive_;  // the archive and password the list was read with
    mutable std::string listedPassword_;
    mutable bool listed_ = false;        // the list was read at all
};

// Adds the resolver to the file system, ahead of its disk look-ups; false when Irrlicht refused.
bool AttachMediaFiles(irr::io::IFileSystem& fileSystem, const ArchiveSelection& selection);

}  // namespace tavn
