/*
 * Supplies archive bytes from either an open file read with pread at absolute offsets, or a
 * caller's span that is read in place and not copied. OpenFileInput opens the path read-only and
 * accepts only regular files. It records device, inode, size and modification time as the input's
 * identity. Both ReadAt versions refuse any range that reaches past Size before reading, so a read
 * returns all of its bytes or fails.
 */
#include "sys/rar/RarInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tavn::sys::rar {
namespace {

class FileInput final : public RarInput {
public:
    FileInput(int fd, RarFileIdentity identity) : fd_(fd), identity_(std::move(identity)) {}
    ~FileInput() override { ::close(fd_); }
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    uint64_t Size() const override { return identity_.size; }
    std::optional<RarFileIdentity> Identity() const override { return identity_; }

    bool ReadAt(uint64_t offset, std::span<uint8_t> out) override {
        // The two-part test cannot overflow, unlike offset + out.size(): with size 100, offset 90
        // and 20 bytes wanted, 20 > 10 fails.
        if (offset > identity_.size || out.size() > identity_.size - offset) return false;
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
            // A read cut off by a signal is retried; any other error, or 0 for end of file before
            // the range is filled, fails the whole read.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

private:
    int fd_;                     // open for reading
    RarFileIdentity identity_;   // the file and its length when opened
};

class BytesInput final : public RarInput {
public:
    explicit BytesInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint64_t Size() const override { return bytes_.size(); }

    bool ReadAt(uint64_t offset, std::span<uint8_t> out) override {
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
        // The data pointer of an empty span may be null, so memcpy is left out for it.
        if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }

private:
    std::span<const uint8_t> bytes_;  // the archive
};

}  // namespace

std::unique_ptr<RarInput> OpenFileInput(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    // Directories, pipes and other non-regular files are refused, and the descriptor is closed on
    // this failure path.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    RarFileIdentity identity{path,
                             static_cast<uint64_t>(status.st_dev),
                             static_cast<uint64_t>(status.st_ino),
                             static_cast<uint64_t>(status.st_size),
                             static_cast<int64_t>(status.st_mtim.tv_sec),
                             static_cast<int64_t>(status.st_mtim.tv_nsec)};
    return std::make_unique<FileInput>(fd, std::move(identity));
}

std::unique_ptr<RarInput> MemoryInput(std::span<const uint8_t> bytes) { return std::make_unique<BytesInput>(bytes); }

}  // namespace tavn::sys::rar
