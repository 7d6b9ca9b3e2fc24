/*
 * Draws, writes and reads the per-file key at the head of a saved file. Writing or reading the
 * head also switches the byte stream to scrambling from that point on.
 */
#include "persist/FileKey.h"

#include "base/ByteStream.h"
#include "base/SystemServices.h"

#include <string>

namespace tavn {
namespace {

constexpr uint32_t kByteValues = 256;  // key bytes drawn: 0 to 255

}  // namespace

FileKey FileKey::Draw(SystemServices& services) {
    FileKey key;
    // The draws run in a fixed order: length, then position, then each key byte.
    const uint32_t length = kMinLength + services.Random(kLengthSpan);
    key.position = services.Random(length);
    key.bytes.resize(length);
    for (uint8_t& byte : key.bytes) byte = static_cast<uint8_t>(services.Random(kByteValues));
    return key;
}

void FileKey::WriteAndStartScrambling(ByteWriter& writer) const {
    writer.WriteU32(position);
    writer.WriteU32(static_cast<uint32_t>(bytes.size()));
    writer.WriteBytes(bytes);
    writer.StartScrambling(bytes, position);
}

bool FileKey::ReadAndStartUnscrambling(ByteReader& reader) {
    uint32_t length = 0;
    std::string text;
    if (!reader.ReadU32(position) || !reader.ReadU32(length)) return false;
    // Rejects a length that Draw could not produce and a start position outside the key, before
    // reading any key bytes.
    if (length < kMinLength || length > kMaxLength || position >= length || !reader.ReadText(length, text)) {
        return false;
    }
    // The key is copied into bytes because the reader unscrambles with this member from now on, so
    // this FileKey must outlive the reader's use.
    bytes.assign(text.begin(), text.end());
    reader.StartUnscrambling(bytes, position);
    return true;
}

}  // namespace tavn
