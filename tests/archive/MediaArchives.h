// Test helpers: archives of named members, written by our RAR writer or by minizip's zip writer.
#pragma once

#include "archive/PkwareCipher.h"
#include "sys/rar/RarWriter.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavn::test {

using NamedBytes = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

constexpr uint8_t kTestKdf = 4;  // few PBKDF2 rounds: these tests are not about key strength

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A RAR 5 archive of the members; encrypted when a password is given.
inline bool MakeRar(const std::string& path, const NamedBytes& members, const std::string& password = "",
                    bool encryptHeaders = false) {
    sys::rar::RarWriter writer(sys::rar::RarWriteOptions{password, encryptHeaders, kTestKdf, {}});
    for (const auto& [name, bytes] : members)
        if (!writer.Add(name, bytes)) return false;
    return writer.WriteTo(path);
}

// Raw deflate of the bytes, as zip items hold them.
inline std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A zip archive of the members, deflated or stored, encrypted with the traditional PKWARE cipher
// when a password is given (written raw, with the encryption header and the encrypted flag).
inline bool MakeZip(const std::string& path, const NamedBytes& members, const std::string& password = "",
                    bool deflate = true) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool written = true;
    for (const auto& [name, bytes] : members) {
        const uLong crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size()));
        std::vector<uint8_t> raw = deflate ? Deflated(bytes) : bytes;
        if (!password.empty()) {
            std::vector<uint8_t> header(PkwareCipher::kHeaderSize, 0x5C);
            header.back() = static_cast<uint8_t>(crc >> 24);
            raw.insert(raw.begin(), header.begin(), header.end());
            PkwareCipher(password).Encrypt(raw);
        }
        zip_fileinfo info{};
        const uLong encryptedFlag = password.empty() ? 0 : 1;
        written = written &&
                  zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS,
                                          DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, encryptedFlag, 0) == ZIP_OK &&
                  zipWriteInFileInZip(zip, raw.data(), static_cast<unsigned>(raw.size())) == ZIP_OK &&
                  zipCloseFileInZipRaw64(zip, bytes.size(), crc) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

}  // namespace tavn::test
