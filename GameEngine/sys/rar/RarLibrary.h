// The RAR library's five calls, in the order every extraction uses them: open an archive (with a
// buffer for its comment), set the callback, read a member's header, skip or test the member (its
// bytes arrive through the callback, message 1), close. The callback is asked for the password
// with message 2 when an encrypted member or encrypted headers need it. Archives are RAR 5;
// results are the codes of RarResult.h.
#pragma once

#include "sys/rar/RarFormat.h"
#include "sys/rar/RarResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tavn::sys::rar {

class RarLibraryArchive;
using RarHandle = RarLibraryArchive*;  // an open archive; nothing when the open failed

// The callback: message, the user value, and two parameters whose meaning the message gives.
using RarCallback = int (*)(unsigned message, intptr_t userValue, intptr_t first, intptr_t second);

struct RarOpenArchiveData {
    const char* archiveName = nullptr;        // file name of the archive
    const uint8_t* archiveBytes = nullptr;    // or the archive in memory (used when set)
    size_t archiveByteCount = 0;              // bytes there
    unsigned openMode = kRarOpenExtract;      // list or extract
    unsigned openResult = 0;                  // out: 0 when open
    char* commentBuffer = nullptr;            // out: the comment, zero-terminated; may be absent
    unsigned commentBufferSize = 0;           // its size
    unsigned commentSize = 0;                 // out: bytes put there with the terminating zero
    unsigned commentState = 0;                // out: 0 none, 1 read, or a result code
    unsigned flags = 0;                       // out: archive flags
};

struct RarHeaderData {
    char fileName[kMaxNameBytes + 1] = {};  // UTF-8, zero-terminated
    unsigned flags = 0;                     // encrypted, directory, split
    uint64_t packSize = 0;                  // data area bytes
    uint64_t unpackedSize = 0;              // bytes once unpacked
    unsigned hostOs = 0;                    // 0 Windows, 1 Unix
    uint32_t fileCrc = 0;                   // CRC-32 as stored (keyed for some encrypted members)
    uint32_t fileTime = 0;                  // Unix time, 0 when absent
    unsigned method = 0;                    // 0 stored, 1 to 5 compressed
    uint64_t fileAttributes = 0;            // the host system's attributes
};

// Opens the archive; the record's open result says why when nothing is returned.
RarHandle RAROpenArchiveEx(RarOpenArchiveData* data);
// Sets the callback and the user value it receives.
void RARSetCallback(RarHandle handle, RarCallback callback, intptr_t userValue);
// Reads the next member's header into the record.
int RARReadHeader(RarHandle handle, RarHeaderData* header);
// Skips (0) or tests (1) the member read last; no destination path or name is used.
int RARProcessFile(RarHandle handle, int operation, const char* destinationPath, const char* destinationName);
// Closes the archive and frees the handle.
int RARCloseArchive(RarHandle handle);

// Closes a handle when it leaves scope.
struct RarHandleCloser {
    void operator()(RarLibraryArchive* handle) const { RARCloseArchive(handle); }
};
using RarArchiveHandle = std::unique_ptr<RarLibraryArchive, RarHandleCloser>;

}  // namespace tavn::sys::rar
