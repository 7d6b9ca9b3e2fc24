// libFuzzer target: the RAR library's five calls over any bytes. The first byte chooses how the
// archive is read (password given or not, members tested or skipped, a comment buffer or not);
// the rest is the archive. A member reported whole must have delivered exactly its unpacked size.
#include "sys/rar/RarArchive.h"
#include "sys/rar/RarLibrary.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace tavn::sys::rar;

constexpr uint8_t kFuzzKdfLog2 = 6;     // higher round counts are refused, so each input stays fast
constexpr char kPassword[] = "fuzz";    // the corpus archives' password
constexpr uint8_t kGivePassword = 0x01; // mode bits of the first byte
constexpr uint8_t kSkipMembers = 0x02;
constexpr uint8_t kAskComment = 0x04;
constexpr uint8_t kListMode = 0x08;

struct Reading {
    bool givePassword = false;  // answer password requests
    uint64_t delivered = 0;     // bytes of the member being tested
};

int Callback(unsigned message, intptr_t userValue, intptr_t first, intptr_t second) {
    auto* reading = reinterpret_cast<Reading*>(userValue);
    if (message == kRarProcessData) {
        // Touch every byte, so that a read outside the archive's buffers shows.
        volatile uint8_t sum = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(first);
        for (intptr_t index = 0; index < second; ++index) sum = static_cast<uint8_t>(sum + bytes[index]);
        reading->delivered += static_cast<uint64_t>(second);
    } else if (message == kRarNeedPassword) {
        if (!reading->givePassword) return kRarCallbackStop;
        std::strncpy(reinterpret_cast<char*>(first), kPassword, static_cast<size_t>(second) - 1);
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RarArchive::SetHighestKdfLog2(kFuzzKdfLog2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    std::vector<uint8_t> archive(data + 1, data + size);  // its own allocation, so overreads are caught
    std::vector<char> comment(64);
    RarOpenArchiveData open;
    open.archiveBytes = archive.data();
    open.archiveByteCount = archive.size();
    open.openMode = (mode & kListMode) ? kRarOpenList : kRarOpenExtract;
    if (mode & kAskComment) {
        open.commentBuffer = comment.data();
        open.commentBufferSize = static_cast<unsigned>(comment.size());
    }
    RarArchiveHandle handle(RAROpenArchiveEx(&open));
    if (!handle) return 0;
    if (open.commentSize > comment.size()) __builtin_trap();
    Reading reading;
    reading.givePassword = (mode & kGivePassword) != 0;
    RARSetCallback(handle.get(), Callback, reinterpret_cast<intptr_t>(&reading));
    RarHeaderData header;
    while (RARReadHeader(handle.get(), &header) == kRarSuccess) {
        reading.delivered = 0;
        const int result = RARProcessFile(handle.get(), (mode & kSkipMembers) ? kRarSkip : kRarTest, nullptr, nullptr);
        const bool whole = result == kRarSuccess && !(mode & kSkipMembers) && !(mode & kListMode) &&
                           !(header.flags & kRarEntryDirectory);
        if (whole && reading.delivered != header.unpackedSize) __builtin_trap();
    }
    return 0;
}
