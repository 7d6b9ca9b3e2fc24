/*
 * Reads zip archives through minizip, either from a path or from a caller's bytes through
 * in-memory file callbacks. Opening lists each item's directory data together with its minizip
 * position, so extraction can later jump straight to an item. Plain items are read through
 * minizip, whose close checks the CRC-32. Encrypted items are read raw, checked against the header
 * byte, decrypted, inflated and CRC-checked here. Every read grows its buffer only with data
 * actually received.
 */
#include "archive/ZipArchive.h"

#include "archive/PkwareCipher.h"
#include "text/TextUtilities.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace tavn {
namespace {

constexpr size_t kReadPiece = 64u << 10;  // bytes asked of minizip at a time
constexpr uLong kEncryptedFlag = 0x0001;     // general-purpose flag: PKWARE-encrypted
constexpr uint32_t kDescriptorFlag = 0x0008; // sizes and CRC follow the data: the check byte is the time's
constexpr int kStored = 0;
constexpr int kDeflated = Z_DEFLATED;

// Inflates raw deflate data into exactly size bytes; false when it does not come out so. The
// buffer grows with the output, never from the size alone, which a damaged directory may inflate.
bool Inflate(std::span<const uint8_t> packed, uint64_t size, std::vector<uint8_t>& out) {
    z_stream stream{};
    // A negative window size asks zlib for raw deflate data with no zlib header or trailer, which
    // is how zip items store it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    out.clear();
    int status = Z_OK;
    // The loop stops once the output passes the expected size, so a stream that inflates to more
    // fails instead of growing without bound; for size 100, a first piece yielding 150 bytes ends
    // the loop and the call fails.
    while (status == Z_OK && out.size() <= size) {
        const size_t start = out.size();
        out.resize(start + kReadPiece);
        stream.next_out = out.data() + start;
        stream.avail_out = static_cast<uInt>(kReadPiece);
        status = inflate(&stream, Z_NO_FLUSH);
        // Trims the piece to the bytes inflate actually wrote.
        out.resize(start + kReadPiece - stream.avail_out);
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && out.size() == size;
}

// minizip's file functions over the bytes held by the archive.
struct MemoryCursor {
    std::span<const uint8_t> bytes;  // the archive
    uint64_t position = 0;           // next byte
};

voidpf ZCALLBACK OpenMemory(voidpf opaque, const void* /*name*/, int mode) {
    // Only read opens succeed, and each gets its own cursor, which CloseMemory frees.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    auto* source = static_cast<std::span<const uint8_t>*>(opaque);
    return new MemoryCursor{*source, 0};
}

uLong ZCALLBACK ReadMemory(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
    auto* cursor = static_cast<MemoryCursor*>(stream);
    // A position past the end leaves zero bytes to read rather than wrapping around.
    const uint64_t left = cursor->bytes.size() - std::min<uint64_t>(cursor->position, cursor->bytes.size());
    const uLong count = static_cast<uLong>(std::min<uint64_t>(size, left));
    if (count > 0) std::memcpy(buffer, cursor->bytes.data() + cursor->position, count);
    cursor->position += count;
    return count;
}

uLong ZCALLBACK WriteNothing(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellMemory(voidpf /*opaque*/, voidpf stream) { return static_cast<MemoryCursor*>(stream)->position; }

long ZCALLBACK SeekMemory(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
    auto* cursor = static_cast<MemoryCursor*>(stream);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = cursor->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = cursor->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
    // Targets beyond the end are refused, and the test never forms base + offset; with size 100,
    // an end-relative offset of 1 fails and an offset of 0 lands at 100.
    if (offset > cursor->bytes.size() || base > cursor->bytes.size() - offset) return -1;
    cursor->position = base + offset;
    return 0;
}

int ZCALLBACK CloseMemory(voidpf /*opaque*/, voidpf stream) {
    delete static_cast<MemoryCursor*>(stream);
    return 0;
}

int ZCALLBACK NoError(voidpf, voidpf) { return 0; }

}  // namespace

ZipArchive::ZipArchive() = default;
ZipArchive::~ZipArchive() { Close(); }

bool ZipArchive::Open(const std::string& path, const std::string& password) {
    return OpenWith(path, nullptr, password);
}

bool ZipArchive::OpenBytes(std::span<const uint8_t> bytes, const std::string& password) {
    // Closing first drops any earlier archive. memory_ is set before OpenWith because the
    // callbacks' opaque pointer is its address.
    Close();
    memory_ = bytes;
    zlib_filefunc64_def functions{OpenMemory, ReadMemory, WriteNothing, TellMemory,
                                  SeekMemory, CloseMemory, NoError, &memory_};
    return OpenWith("memory", &functions, password);
}

bool ZipArchive::OpenWith(const std::string& path, void* functions, const std::string& password) {
    if (handle_) unzClose(handle_);
    handle_ = nullptr;
    items_.clear();
    positions_.clear();
    entryNumbers_.clear();
    // Without callbacks minizip opens the path on disk; with them it uses the memory cursor
    // functions.
    handle_ = functions ? unzOpen2_64(path.c_str(), static_cast<zlib_filefunc64_def*>(functions))
                        : unzOpen64(path.c_str());
    if (!handle_) return false;
    password_ = password;
    // An archive whose directory fails to list is closed, leaving no handle and no items.
    if (ListItems()) return true;
    Close();
    return false;
}

void ZipArchive::Close() {
    if (handle_) unzClose(handle_);
    handle_ = nullptr;
    items_.clear();
    positions_.clear();
    entryNumbers_.clear();
    password_.clear();
}

const ZipItem* ZipArchive::Item(int index) const {
    if (index < 0 || index >= ItemCount()) return nullptr;
    return &items_[static_cast<size_t>(index)];
}

// The search is linear over the items, so the member "tex" finds "Textures/a.png" before any later
// match.
int ZipArchive::FindByPrefix(std::string_view member) const {
    for (size_t index = 0; index < items_.size(); ++index)
        if (StartsWithIgnoringCase(items_[index].name, member)) return static_cast<int>(index);
    return -1;
}

bool ZipArchive::Extract(int index, std::span<uint8_t> out) {
    const ZipItem* item = Item(index);
    // The span must match the unpacked size exactly. The bytes are gathered in a temporary buffer,
    // so out is left untouched on failure.
    if (!item || out.size() != item->unpackedSize) return false;
    std::vector<uint8_t> bytes;
    if (!ReadItem(index, bytes, item->unpackedSize)) return false;
    if (!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
    return true;
}

std::optional<std::vector<uint8_t>> ZipArchive::Extract(int index) {
    const ZipItem* item = Item(index);
    std::vector<uint8_t> bytes;
    if (!item || !ReadItem(index, bytes, item->unpackedSize)) return std::nullopt;
    return bytes;
}

bool ZipArchive::ListItems() {
    int status = unzGoToFirstFile(handle_);
    // Listing stops at kMaxItems with the status still UNZ_OK, so the open succeeds with only the
    // first million items.
    while (status == UNZ_OK && items_.size() < kMaxItems) {
        unz_file_info64 info{};
        // One spare zero byte keeps a name cut at kMaxItemName terminated.
        char name[kMaxItemName + 1] = {};
        if (unzGetCurrentFileInfo64(handle_, &info, name, kMaxItemName, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        unz64_file_pos position{};
        // The recorded position lets ReadItem jump to the entry later instead of walking the
        // directory again.
        if (unzGetFilePos64(handle_, &position) != UNZ_OK) return false;
        items_.push_back(ZipItem{name, info.uncompressed_size, (info.flag & kEncryptedFlag) != 0,
                                 info.compressed_size, static_cast<uint32_t>(info.crc),
                                 static_cast<int>(info.compression_method), static_cast<uint32_t>(info.flag),
                                 static_cast<uint32_t>(info.dosDate)});
        positions_.push_back(position.pos_in_zip_directory);
        entryNumbers_.push_back(position.num_of_file);
        status = unzGoToNextFile(handle_);
    }
    // Reaching the end of the list counts as success; any other minizip error fails the open.
    return status == UNZ_OK || status == UNZ_END_OF_LIST_OF_FILE;
}

bool ZipArchive::ReadItem(int index, std::vector<uint8_t>& out, uint64_t size) {
    // Callers pass indexes already checked by Item. Items above kMaxItemBytes are refused before
    // anything is read.
    if (!handle_ || size > kMaxItemBytes) return false;
    unz64_file_pos position{positions_[static_cast<size_t>(index)], entryNumbers_[static_cast<size_t>(index)]};
    if (unzGoToFilePos64(handle_, &position) != UNZ_OK) return false;
    const ZipItem& item = items_[static_cast<size_t>(index)];
    // Encrypted items take the raw path and are decrypted here.
    if (item.encrypted) return ReadEncryptedItem(item, out);
    if (unzOpenCurrentFile(handle_) != UNZ_OK) return false;
    out.clear();
    std::vector<uint8_t> piece(kReadPiece);
    bool sound = true;
    for (;;) {
        const int got = unzReadCurrentFile(handle_, piece.data(), static_cast<unsigned>(piece.size()));
        if (got < 0) sound = false;
        if (got <= 0) break;
        if (out.size() + static_cast<size_t>(got) > size) {  // more than the directory promised
            sound = false;
            break;
        }
        out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
    // Closing checks the CRC-32 once every byte was read.
    const bool checked = unzCloseCurrentFile(handle_) == UNZ_OK;
    // Success needs a clean read, minizip's CRC check on close and exactly the promised size,
    // which also catches items that come out short.
    return sound && checked && out.size() == size;
}

bool ZipArchive::ReadEncryptedItem(const ZipItem& item, std::vector<uint8_t>& out) {
    // The packed size must hold at least the 12-byte header and at most the item cap plus that
    // header. Only stored and deflated items are handled.
    if (item.packedSize > kMaxItemBytes + PkwareCipher::kHeaderSize || item.packedSize < PkwareCipher::kHeaderSize ||
        (item.method != kStored && item.method != kDeflated))
        return false;
    int method = 0, level = 0;
    // Raw mode returns the bytes as stored, header and ciphertext alike, neither decrypted nor
    // inflated.
    if (unzOpenCurrentFile2(handle_, &method, &level, 1) != UNZ_OK) return false;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> piece(kReadPiece);
    for (;;) {  // grows with the data read, never from the size alone
        const int read = unzReadCurrentFile(handle_, piece.data(), static_cast<unsigned>(piece.size()));
        if (read <= 0 || packed.size() + static_cast<size_t>(read) > item.packedSize) break;
        packed.insert(packed.end(), piece.begin(), piece.begin() + read);
    }
    unzCloseCurrentFile(handle_);
    // The equality test catches both a short read and a read cut off for exceeding the packed
    // size.
    if (packed.size() != item.packedSize) return false;
    // Each item gets a fresh cipher, because every item's stream restarts from the password.
    PkwareCipher cipher(password_);
    // The header is decrypted along with the data because its bytes advance the key stream.
    cipher.Decrypt(packed);
    const uint8_t check = static_cast<uint8_t>((item.flags & kDescriptorFlag) ? item.dosTime >> 8 : item.crc >> 24);
    if (packed[PkwareCipher::kHeaderSize - 1] != check) return false;  // wrong password
    const std::span<const uint8_t> data = std::span(packed).subspan(PkwareCipher::kHeaderSize);
    if (item.method == kStored) {
        if (data.size() != item.unpackedSize) return false;
        out.assign(data.begin(), data.end());
    } else if (!Inflate(data, item.unpackedSize, out)) {
        return false;
    }
    // The one-byte header check passes for some wrong passwords, so this CRC-32 over the output is
    // the final test.
    return crc32(0, out.data(), static_cast<uInt>(out.size())) == item.crc;
}

}  // namespace tavn
