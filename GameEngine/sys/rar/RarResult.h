// The numbers of the RAR library's calls: result codes, open modes, file operations, callback
// messages and the flags its records carry.
#pragma once

namespace tavn::sys::rar {

// Results of every call.
constexpr int kRarSuccess = 0;
constexpr int kRarEndArchive = 10;       // no more members
constexpr int kRarNoMemory = 11;         // a buffer could not be had
constexpr int kRarBadData = 12;          // damaged header or data, wrong password, checksum mismatch
constexpr int kRarBadArchive = 13;       // not a RAR archive
constexpr int kRarUnknownFormat = 14;    // a RAR feature this reader does not offer (compression, ...)
constexpr int kRarOpenError = 15;        // the archive file does not open
constexpr int kRarReadError = 18;        // the archive file could not be read
constexpr int kRarSmallBuffer = 20;      // the comment did not fit the buffer and was cut
constexpr int kRarUnknown = 21;          // a call out of order, or the callback asked to stop
constexpr int kRarMissingPassword = 22;  // encrypted, and no password was given
// Results of this reader beyond the usual ones: both are failures to every caller.
constexpr int kRarCutShort = 30;         // the archive ends where a header should be: damaged
constexpr int kRarOldFormat = 31;        // a RAR 1.5 to 4 archive, which this reader does not read

// What a result means, in a few words for a message.
const char* RarResultText(int result);

// Open modes.
constexpr unsigned kRarOpenList = 0;     // headers only
constexpr unsigned kRarOpenExtract = 1;  // headers and data

// Operations of the process call.
constexpr int kRarSkip = 0;     // go past the member
constexpr int kRarTest = 1;     // unpack and check it, delivering the bytes through the callback
constexpr int kRarExtract = 2;  // write it to disk: not offered here

// Callback messages.
constexpr unsigned kRarProcessData = 1;   // first parameter: the bytes; second: their count
constexpr unsigned kRarNeedPassword = 2;  // first parameter: a buffer for the password; second: its size
constexpr int kRarCallbackStop = -1;      // a callback returning this stops the operation

// Flags of the archive (open record).
constexpr unsigned kRarArchiveVolume = 0x0001;
constexpr unsigned kRarArchiveComment = 0x0002;
constexpr unsigned kRarArchiveSolid = 0x0008;
constexpr unsigned kRarArchiveEncryptedHeaders = 0x0080;

// Flags of a member (header record).
constexpr unsigned kRarEntrySplitBefore = 0x01;
constexpr unsigned kRarEntrySplitAfter = 0x02;
constexpr unsigned kRarEntryEncrypted = 0x04;
constexpr unsigned kRarEntryDirectory = 0x20;

}  // namespace tavn::sys::rar
