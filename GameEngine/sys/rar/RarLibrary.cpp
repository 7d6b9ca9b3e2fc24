/*
 * Maps the callback-style RAR library calls onto RarArchive. RAROpenArchiveEx builds the input
 * from memory bytes or a file name, allocates a RarLibraryArchive, opens it, and fills the
 * record's result, flags and comment. The handle it returns is what RARSetCallback, RARReadHeader
 * and RARProcessFile use until RARCloseArchive deletes it. Password requests and tested bytes both
 * go through the callback that is set at the moment they happen.
 */
#include "sys/rar/RarLibrary.h"

#include "sys/rar/RarArchive.h"
#include "sys/rar/RarCrypto.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace tavn::sys::rar {

constexpr size_t kPasswordBufferSize = 520;  // the callback's password buffer

// An open archive with the callback it reports to.
class RarLibraryArchive {
public:
    explicit RarLibraryArchive(unsigned openMode) : openMode_(openMode) {
        // The lambda captures this, so the archive's password source is tied to this object's
        // address.
        archive_.SetPasswordSource([this] { return AskPassword(); });
    }

    RarArchive& Archive() { return archive_; }
    unsigned OpenMode() const { return openMode_; }

    void SetCallback(RarCallback callback, intptr_t userValue) {
        callback_ = callback;
        userValue_ = userValue;
    }

    // Hands bytes to the callback; false when it asked to stop.
    bool Deliver(std::span<const uint8_t> bytes) {
        // With no callback set, the bytes are dropped and the operation goes on.
        if (!callback_) return true;
        return callback_(kRarProcessData, userValue_, reinterpret_cast<intptr_t>(bytes.data()),
                         static_cast<intptr_t>(bytes.size())) != kRarCallbackStop;
    }

private:
    std::optional<std::string> AskPassword() {
        // Without a callback there is no one to ask, so no password is given.
        if (!callback_) return std::nullopt;
        std::vector<char> buffer(kPasswordBufferSize, '\0');
        const int answer = callback_(kRarNeedPassword, userValue_, reinterpret_cast<intptr_t>(buffer.data()),
                                     static_cast<intptr_t>(buffer.size()));
        // The last byte is forced to zero so the string built below ends inside the buffer, even
        // when the callback filled all 520 bytes.
        buffer.back() = '\0';
        std::optional<std::string> password;
        if (answer != kRarCallbackStop) password = std::string(buffer.data());
        // The buffer is overwritten before it is freed; only the returned string keeps the
        // password.
        WipeBytes(std::span(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()));
        return password;
    }

    RarArchive archive_;             // the reader
    unsigned openMode_;              // list or extract
    RarCallback callback_ = nullptr; // where bytes and password requests go
    intptr_t userValue_ = 0;         // handed back to the callback
};

namespace {

// Copies the comment into the caller's buffer, cut to fit; sets size and state.
void CopyComment(RarArchive& archive, RarOpenArchiveData& data) {
    data.commentSize = 0;
    data.commentState = 0;
    if (!data.commentBuffer || data.commentBufferSize == 0 || !archive.HasComment()) return;
    std::vector<uint8_t> text;
    const int result = archive.ReadComment(text);
    // A failed read leaves the size at 0 and puts the result code in the state.
    if (result != kRarSuccess) {
        data.commentState = static_cast<unsigned>(result);
        return;
    }
    // One byte is kept back for the terminating zero. A 10-byte comment into a 6-byte buffer keeps
    // 5 bytes, with size 6 and state kRarSmallBuffer. Into a 20-byte buffer it keeps all 10, with
    // size 11 and state 1.
    const size_t kept = std::min<size_t>(text.size(), data.commentBufferSize - 1);
    if (kept > 0) std::memcpy(data.commentBuffer, text.data(), kept);
    data.commentBuffer[kept] = '\0';
    data.commentSize = static_cast<unsigned>(kept + 1);
    data.commentState = kept < text.size() ? kRarSmallBuffer : 1;
}

unsigned ArchiveFlags(const RarArchive& archive) {
    unsigned flags = 0;
    if (archive.ArchiveFlags() & kArchiveVolume) flags |= kRarArchiveVolume;
    if (archive.HasComment()) flags |= kRarArchiveComment;
    if (archive.ArchiveFlags() & kArchiveSolid) flags |= kRarArchiveSolid;
    if (archive.HeadersEncrypted()) flags |= kRarArchiveEncryptedHeaders;
    return flags;
}

unsigned EntryFlags(const RarEntry& entry) {
    unsigned flags = 0;
    if (entry.headerFlags & kHeaderSplitBefore) flags |= kRarEntrySplitBefore;
    if (entry.headerFlags & kHeaderSplitAfter) flags |= kRarEntrySplitAfter;
    if (entry.encryption.present) flags |= kRarEntryEncrypted;
    if (entry.IsDirectory()) flags |= kRarEntryDirectory;
    return flags;
}

}  // namespace

RarHandle RAROpenArchiveEx(RarOpenArchiveData* data) {
    if (!data) return nullptr;
    // The out fields are cleared first, so a failed open leaves no stale flags or comment values
    // from an earlier use of the record.
    data->commentSize = 0;
    data->commentState = 0;
    data->flags = 0;
    if (data->openMode != kRarOpenList && data->openMode != kRarOpenExtract) {
        data->openResult = kRarUnknown;
        return nullptr;
    }
    std::unique_ptr<RarInput> input;
    // Bytes in memory take precedence over a file name when both are set.
    if (data->archiveBytes) input = MemoryInput(std::span(data->archiveBytes, data->archiveByteCount));
    else if (data->archiveName) input = OpenFileInput(data->archiveName);
    // nothrow turns a failed allocation into kRarNoMemory instead of an exception thrown out of
    // this interface.
    auto handle = std::unique_ptr<RarLibraryArchive>(new (std::nothrow) RarLibraryArchive(data->openMode));
    if (!handle) {
        data->openResult = kRarNoMemory;
        return nullptr;
    }
    const int result = handle->Archive().Open(std::move(input));
    data->openResult = static_cast<unsigned>(result);
    if (result != kRarSuccess) return nullptr;
    data->flags = ArchiveFlags(handle->Archive());
    CopyComment(handle->Archive(), *data);
    // Ownership passes to the caller, who ends it with RARCloseArchive.
    return handle.release();
}

void RARSetCallback(RarHandle handle, RarCallback callback, intptr_t userValue) {
    if (handle) handle->SetCallback(callback, userValue);
}

int RARReadHeader(RarHandle handle, RarHeaderData* header) {
    if (!handle || !header) return kRarUnknown;
    RarEntry entry;
    const int result = handle->Archive().ReadHeader(entry);
    if (result != kRarSuccess) return result;
    *header = RarHeaderData{};
    // Names longer than kMaxNameBytes are cut; the record was zeroed just above, so the byte after
    // the copy ends the string.
    const size_t length = std::min(entry.name.size(), kMaxNameBytes);
    std::memcpy(header->fileName, entry.name.data(), length);
    header->flags = EntryFlags(entry);
    header->packSize = entry.dataSize;
    header->unpackedSize = entry.unpackedSize;
    header->hostOs = static_cast<unsigned>(entry.hostOs);
    header->fileCrc = entry.crc;
    header->fileTime = entry.modified;
    header->method = static_cast<unsigned>(entry.Method());
    header->fileAttributes = entry.attributes;
    return kRarSuccess;
}

int RARProcessFile(RarHandle handle, int operation, const char* /*destinationPath*/, const char* /*destinationName*/) {
    if (!handle) return kRarUnknown;
    // A list-mode handle reads headers only: testing there would deliver nothing and claim success.
    if (operation != kRarSkip && handle->OpenMode() != kRarOpenExtract) return kRarUnknown;
    return handle->Archive().ProcessFile(operation, [handle](std::span<const uint8_t> bytes) {
        return handle->Deliver(bytes);
    });
}

// Deleting a null handle does nothing, so closing after a failed open still returns success.
int RARCloseArchive(RarHandle handle) {
    delete handle;
    return kRarSuccess;
}

}  // namespace tavn::sys::rar
