// Where a sound's bytes come from: a file on disk, a member of a named ".fsp" or ".zip" archive,
// or a member of the default archive. Members are extracted whole into memory.
#pragma once

#include "archive/ArchiveSelection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavn {

struct SoundSource {
    bool found = false;           // the file or member exists and was read
    bool onDisk = false;          // path names a disk file
    std::string path;             // the disk file
    std::vector<uint8_t> bytes;   // the member's bytes, or the disk file's when asked for
};

constexpr char kSound3DMarker[] = "(3D)";  // asks for a 3D buffer; removed from the name

// Removes the first "(3D)" from the name; true when there was one.
bool TakeSound3DMarker(std::string& name);

// Finds the sound: a loose file (in the media folder when one is set) wins; "archive.fsp::member"
// names its archive; any other name is a member of the default archive. Disk files are read into
// bytes only when readDisk is set.
SoundSource FindSoundSource(const std::string& name, const ArchiveSelection& selection,
                            const std::string& password, bool readDisk);

}  // namespace tavn
