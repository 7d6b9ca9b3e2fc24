// The zip reader: a small item-oriented layer over minizip. Open an archive (a file, or bytes in
// memory) with a password, count its items, read an item's name and unpacked size, extract an
// item whole, close. Items encrypted with the traditional PKWARE cipher are read raw through
// minizip (Debian builds it without decryption), decrypted with PkwareCipher and inflated with
// zlib; an item whose bytes or CRC-32 do not come out right fails to extract.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

struct ZipItem {
    std::string name;           // at most kMaxItemName characters
    uint64_t unpackedSize = 0;  // bytes once extracted
    bool encrypted = false;     // PKWARE-encrypted
    uint64_t packedSize = 0;    // bytes stored, with the encryption header
    uint32_t crc = 0;           // CRC-32 of the extracted bytes
    int method = 0;             // 0 stored, 8 deflated
    uint32_t flags = 0;         // general-purpose flags
    uint32_t dosTime = 0;       // modification time, DOS format
};

class ZipArchive {
public:
    static constexpr size_t kMaxItemName = 260;            // longer names are cut
    static constexpr size_t kMaxItems = 1'000'000;          // items listed at most
    static constexpr uint64_t kMaxItemBytes = 1ull << 30;   // larger items are refused

    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens the archive file and lists its items; false when it is not a readable zip archive.
    bool Open(const std::string& path, const std::string& password);
    // The same over bytes in memory, which must outlive the archive.
    bool OpenBytes(std::span<const uint8_t> bytes, const std::string& password);
    void Close();  // also done on destruction

    int ItemCount() const { return static_cast<int>(items_.size()); }
    const ZipItem* Item(int index) const;  // nothing for an index out of range
    // The first item whose name begins with the member name, without regard to case; -1 when none.
    int FindByPrefix(std::string_view member) const;
    // Extracts the item into a buffer of exactly its unpacked size; false on any failure.
    bool Extract(int index, std::span<uint8_t> out);
    // Extracts the item into a new buffer; nothing on any failure.
    std::optional<std::vector<uint8_t>> Extract(int index);


private:
    bool OpenWith(const std::string& path, void* functions, const std::string& password);
    bool ListItems();
    bool ReadItem(int index, std::vector<uint8_t>& out, uint64_t size);
    bool ReadEncryptedItem(const ZipItem& item, std::vector<uint8_t>& out);

    void* handle_ = nullptr;                // minizip's unzFile
    std::string password_;                  // for encrypted items
    std::vector<ZipItem> items_;            // in archive order
    std::vector<uint64_t> positions_;       // where each item's entry is, as minizip records it
    std::vector<uint64_t> entryNumbers_;    // and its number
    std::span<const uint8_t> memory_;       // the archive when opened from memory
};

}  // namespace tavn
