// Whole-file reads and writes, folders and the working directory.
// Files are opened, read or written whole, and closed within one call. Every file the program
// rewrites goes through WriteFileAtomically, so a power cut leaves the old file or the new one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavn::sys {

constexpr size_t kMaxReadBytes = 16u << 20;  // no file of ours is near this; a larger one is damaged

// The file's bytes (at most maxBytes of them), or nothing when it does not open or cannot be read
// (a folder of that name included).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes = kMaxReadBytes);

// The file's text cut as a line reader with a buffer of maxLineChars + 1 bytes cuts it: each piece
// ends after a line feed or after maxLineChars characters. Nothing when the file does not open.
std::optional<std::vector<std::string>> ReadTextPieces(const std::string& path, size_t maxLineChars);

// Replaces the file by the bytes: written to a temporary file beside it, flushed to disk, then
// renamed over the old one. False when any step failed; the old file is then untouched, and the
// failure, when asked for, says which step failed and why. A writer of many files may defer the
// flushing and make them all durable at once with SyncFileSystem.
enum class Flush { Now, Deferred };
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, Flush flush = Flush::Now,
                         std::string* failure = nullptr);
bool WriteFileAtomically(const std::string& path, std::string_view text);

// Writes the bytes to a file of that name that must not exist yet, flushed to disk. False when the
// name is taken or the write failed; an existing file is never touched.
bool WriteNewFile(const std::string& path, std::span<const uint8_t> bytes);

// Appends the bytes to the file (made when missing) and flushes them to disk before it returns, the
// new file's name included: a record log's write. False when any step failed, with the reason when
// asked for; the bytes may then stand in the file in part.
bool AppendDurably(const std::string& path, std::span<const uint8_t> bytes, std::string* failure = nullptr);

// Writes the text to a new file (replacing any old one), or appends it to the file. For logs and
// markers, which need no atomic replacement.
enum class WriteMode { Replace, Append };
bool WriteTextFile(const std::string& path, std::string_view text, WriteMode mode);

// Flushes everything written to the file system that holds the path (files and renames alike);
// false when the flush failed or the path does not open.
bool SyncFileSystem(const std::string& path);

// Size in bytes, or nothing when the file does not open for reading.
std::optional<uint64_t> FileSize(const std::string& path);

bool CanOpenForReading(const std::string& path);     // true when the file opens for reading
bool PathExists(const std::string& path);            // true when anything (file, folder, ...) has the name
bool MakeDirectory(const std::string& path);         // true when it exists afterwards
bool RemoveFile(const std::string& path);            // true when a file was removed
std::string CurrentDirectory();                      // the process's working directory

}  // namespace tavn::sys
