/*
 * Reads and writes whole files, makes folders and reports on paths, each call opening and closing
 * what it uses. Plain reads and text writes use stdio streams held by FileHandle. The durable
 * writers use raw descriptors owned by Descriptor, push every byte with WriteAll and flush with
 * fsync or fdatasync. They call SyncParentFolder once a name has been made or replaced, so the
 * name survives a crash too.
 */
#include "sys/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

namespace tavn::sys {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle OpenFile(const std::string& path, const char* mode) {
    return FileHandle(std::fopen(path.c_str(), mode));
}

// Owns a POSIX descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // fd_ is cleared before closing, so the destructor never closes the number again after an
    // explicit Close. An already closed descriptor reports true, and writers check the result
    // because a failed close can mean lost data.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;  // -1 when closed
};

// write may take fewer bytes than offered, so the loop resumes at the offset reached: for 10
// bytes, a first write of 6 leaves 4 sent from offset 6. An interrupted write is retried; zero or
// an error gives false.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// Makes a completed rename durable by flushing the folder that holds the name.
void SyncParentFolder(const std::string& path) {
    // A bare name such as "save.dat" has an empty parent, which stands for the working folder.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = std::filesystem::path(".");
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace

// Reads in chunks of 4096 until maxBytes; a short chunk ends the loop, and ferror tells an error
// from end of file. A longer file yields its first maxBytes bytes: with maxBytes 5000 the reads
// ask for 4096, then 904.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes) {
    FileHandle file = OpenFile(path, "rb");
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    while (bytes.size() < maxBytes) {
        const size_t wanted = std::min(sizeof chunk, maxBytes - bytes.size());
        const size_t got = std::fread(chunk, 1, wanted, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < wanted) break;
    }
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::string>> ReadTextPieces(const std::string& path, size_t maxLineChars) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    std::vector<std::string> pieces;
    std::string piece;
    for (const uint8_t byte : *bytes) {
        piece.push_back(static_cast<char>(byte));
        // Each piece keeps its line feed: with maxLineChars 3, "abcde" plus a line feed becomes
        // "abc" and "de" plus the line feed.
        if (byte == '\n' || piece.size() == maxLineChars) pieces.push_back(std::exchange(piece, {}));
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, Flush flush, std::string* failure) {
    const std::string temporary = path + ".new";
    // Records the step with errno before unlink can change it, and removes the temporary so the
    // old file stays the only copy.
    const auto fail = [&](const char* step) {
        if (failure != nullptr) *failure = std::string(step) + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    };
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) return fail("cannot create the temporary file");
    if (!WriteAll(fd.Get(), bytes)) return fail("cannot write");
    // fsync runs only with Flush::Now; the close runs either way and must succeed before the
    // rename.
    if ((flush == Flush::Now && ::fsync(fd.Get()) != 0) || !fd.Close()) return fail("cannot flush to disk");
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot replace the file");
    if (flush == Flush::Now) SyncParentFolder(path);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view text) {
    return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool WriteNewFile(const std::string& path, std::span<const uint8_t> bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.Get() < 0) return false;
    const bool written = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    // The descriptor is closed before the write result is judged; the folder is flushed only after
    // a complete write.
    if (!fd.Close() || !written) return false;
    SyncParentFolder(path);
    return true;
}

bool AppendDurably(const std::string& path, std::span<const uint8_t> bytes, std::string* failure) {
    const auto fail = [&](const char* step) {
        if (failure != nullptr) *failure = std::string(step) + ": " + std::strerror(errno);
        return false;
    };
    // Checked before open, which creates the file: only a new name needs its folder flushed.
    const bool made = !PathExists(path);
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd.Get() < 0) return fail("cannot open the file");
    if (!WriteAll(fd.Get(), bytes)) return fail("cannot write");
    if (::fdatasync(fd.Get()) != 0 || !fd.Close()) return fail("cannot flush to disk");
    if (made) SyncParentFolder(path);
    return true;
}

bool WriteTextFile(const std::string& path, std::string_view text, WriteMode mode) {
    FileHandle file = OpenFile(path, mode == WriteMode::Replace ? "w" : "a+");
    if (!file) return false;
    return std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
}

bool SyncFileSystem(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // syncfs flushes the whole file system holding the path, so one call settles many Deferred
    // writes.
    return fd.Get() >= 0 && ::syncfs(fd.Get()) == 0;
}

std::optional<uint64_t> FileSize(const std::string& path) {
    FileHandle file = OpenFile(path, "rb");
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file.get());
    if (size < 0) return std::nullopt;
    return static_cast<uint64_t>(size);
}

bool CanOpenForReading(const std::string& path) { return OpenFile(path, "rb") != nullptr; }

bool MakeDirectory(const std::string& path) {
    std::error_code error;
    // A failed create is not reported itself; whether a folder stands there afterwards decides, so
    // an existing one gives true.
    std::filesystem::create_directory(path, error);
    return std::filesystem::is_directory(path, error);
}

bool PathExists(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the name, not a link's target, so a dangling link counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string CurrentDirectory() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

}  // namespace tavn::sys
