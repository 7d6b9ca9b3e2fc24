// The armed archive: which archive (and password) the next file opened by the file reader is a
// member of. Process-wide, set by every name resolution and by the exported setter; resolution
// and opening go together under MediaFileLock so that threads do not interleave them.
#pragma once

#include <mutex>
#include <string>

namespace tavn {

struct ArmedArchive {
    static constexpr size_t kMaxText = 519;  // longest archive name and password kept

    bool armed = false;     // the next file opened is a member of the archive
    std::string archive;    // archive file name
    std::string password;   // its password; empty when not armed
};

// A copy of the armed-archive state.
ArmedArchive CurrentArmedArchive();

// Held around every resolve-and-open, by the media loader thread and the main thread alike.
std::recursive_mutex& MediaFileLock();

}  // namespace tavn

// Arms the archive (at most 519 characters of its name and of the password), or disarms when no
// archive is given. Exported from the program.
extern "C" __attribute__((visibility("default"))) void CReadFile_SetRARArchiveFilenameAndPassword(
    const char* archive, const char* password);
