// The name resolver: decides whether a requested name is a loose file on disk or a member of an
// archive, arms the file reader for it, and gives the name to open. A loose file always wins; a
// name "archive.fsp::member" (or ".FSP::") names its archive; any other name is looked up in the
// default archive.
#pragma once

#include "archive/ArchiveNames.h"

#include <optional>
#include <string>

namespace tavn {

// The name to hand to the file reader (a disk path or a member name), or nothing for a missing
// name. Arms or disarms the archive as a side effect: call it under MediaFileLock and open at once.
std::optional<std::string> ResolveName(const char* requested, const ArchiveSelection& selection);

// True when the path is a regular file that opens for reading.
bool IsLooseFile(const std::string& path);

}  // namespace tavn
