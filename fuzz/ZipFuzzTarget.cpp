// libFuzzer target: the zip reader over any bytes, with the password "fuzz". An item that
// extracts must come out at exactly its listed size.
#include "archive/ZipArchive.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);  // its own allocation, so overreads are caught
    tavn::ZipArchive zip;
    if (!zip.OpenBytes(bytes, "fuzz")) return 0;
    zip.FindByPrefix("deck");
    for (int index = 0; index < zip.ItemCount(); ++index) {
        const auto extracted = zip.Extract(index);
        if (extracted && extracted->size() != zip.Item(index)->unpackedSize) __builtin_trap();
    }
    return 0;
}
