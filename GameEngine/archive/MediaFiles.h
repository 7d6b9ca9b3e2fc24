// Opening files by name, as the 3D engine's file system and the loaders do: the file reader opens
// the armed archive's member (extracted into memory) or the disk file, and OpenMediaFile resolves
// the name and opens it in one step under MediaFileLock.
#pragma once

#include "archive/ArchiveSelection.h"
#include "archive/FileReader.h"

#include <memory>
#include <string>

namespace tavn {

struct OpenedFile {
    std::unique_ptr<FileReader> reader;  // nothing when the file is not open
    bool memberMissing = false;          // an empty reader standing for a member the archive lacks
};

// The file reader's open. Armed: the first member of the armed archive matching the name, in
// memory; an empty reader when the archive is missing or has no such member; nothing when the
// archive is damaged, the password wrong or the member cannot be unpacked. Not armed: the disk file.
OpenedFile OpenFileReader(const std::string& name);

// Resolves the requested name and opens the result, holding MediaFileLock throughout.
OpenedFile OpenMediaFile(const char* requested, const ArchiveSelection& selection);

}  // namespace tavn
