/*
 * Extracts one member of a RAR or zip archive into memory, and lists the members of a RAR archive.
 * For RAR, the archive is opened and a callback is bound to an ExtractionTarget. The callback
 * copies the member's bytes into a buffer sized from its header and answers password requests.
 * Each header is read, then skipped or tested, until the first wanted member or an error. The
 * damage reporter is handed to the process-wide RAR index cache as its listener.
 */
#include "archive/ArchiveMember.h"

#include "archive/ArchiveNames.h"
#include "archive/ZipArchive.h"
#include "sys/rar/RarIndexCache.h"
#include "sys/rar/RarLibrary.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <cstring>

namespace tavn {
namespace {

using namespace sys::rar;

// Where the callback writes: the member's buffer and the password to give.
struct ExtractionTarget {
    uint8_t* write = nullptr;        // next byte to fill
    uint8_t* end = nullptr;          // one past the buffer
    const std::string* password = nullptr;  // answer to a password request
};

// Copies each data chunk to the target's write position, and stops the library when a chunk would
// overrun the buffer. When a password is set, it answers a password request by copying as much as
// fits in the library's buffer of second bytes, leaving room for the ending zero. Example: a
// 6-character password in a 128-byte buffer copies 6 characters and puts the zero at byte 6.
int ExtractionCallback(unsigned message, intptr_t userValue, intptr_t first, intptr_t second) {
    auto* target = reinterpret_cast<ExtractionTarget*>(userValue);
    if (message == kRarProcessData) {
        const auto count = static_cast<size_t>(second);
        if (count > static_cast<size_t>(target->end - target->write)) return kRarCallbackStop;  // more than announced
        if (count > 0) std::memcpy(target->write, reinterpret_cast<const void*>(first), count);
        target->write += count;
    } else if (message == kRarNeedPassword && !target->password->empty()) {
        const size_t room = static_cast<size_t>(second);
        const size_t length = std::min(target->password->size(), room - 1);
        std::memcpy(reinterpret_cast<char*>(first), target->password->data(), length);
        reinterpret_cast<char*>(first)[length] = '\0';
    }
    return 0;
}

}  // namespace

// The empty check keeps a nameless header from matching every request. Example: stored "Intro.ogg"
// answers a request for "intro.ogg" and also one for "intro.ogg.old".
bool RarNameMatches(std::string_view stored, std::string_view requested) {
    return !stored.empty() && StartsWithIgnoringCase(requested, stored);
}

ExtractedMember ExtractRarMember(const std::string& archive, std::string_view member, const std::string& password,
                                 unsigned commentBufferSize) {
    ExtractedMember extracted;
    // At least one byte, so the library is never given a zero-length comment buffer.
    std::vector<char> comment(std::max(commentBufferSize, 1u));
    RarOpenArchiveData data;
    data.archiveName = archive.c_str();
    data.openMode = kRarOpenExtract;
    data.commentBuffer = comment.data();
    data.commentBufferSize = static_cast<unsigned>(comment.size());
    RarArchiveHandle handle(RAROpenArchiveEx(&data));
    if (!handle) {
        // A missing archive holds no such member; one that opens damaged or foreign is a failure.
        extracted.result = static_cast<int>(data.openResult);
        // Only the open error counts as missing; any other failure to open is Failed, with its
        // result kept.
        const bool missing = extracted.result == kRarOpenError;
        extracted.outcome = missing ? ExtractedMember::Outcome::NotFound : ExtractedMember::Outcome::Failed;
        return extracted;
    }
    ExtractionTarget target;
    target.password = &password;
    RARSetCallback(handle.get(), ExtractionCallback, reinterpret_cast<intptr_t>(&target));
    RarHeaderData header;
    for (;;) {
        extracted.result = RARReadHeader(handle.get(), &header);
        // The end of the archive and every error leave the loop; the code after the loop tells the
        // two apart.
        if (extracted.result != kRarSuccess) break;
        const bool wanted = (header.flags & kRarEntryDirectory) == 0 && RarNameMatches(header.fileName, member);
        if (!wanted) {
            extracted.result = RARProcessFile(handle.get(), kRarSkip, nullptr, nullptr);
            if (extracted.result != kRarSuccess) break;
            continue;
        }
        // A stored member's size is bounded by the archive; a compressed one is refused unread.
        if (header.method == 0) extracted.bytes.resize(static_cast<size_t>(header.unpackedSize));
        target.write = extracted.bytes.data();
        target.end = target.write + extracted.bytes.size();
        // Test mode unpacks and checks without writing to disk, so the bytes reach the buffer only
        // through the callback.
        extracted.result = RARProcessFile(handle.get(), kRarTest, nullptr, nullptr);
        // Whole needs a clean result and every announced byte, so a short member leaves write
        // before end and is Failed. The first match returns here; later members that match the
        // same name are never tried.
        const bool whole = extracted.result == kRarSuccess && target.write == target.end;
        extracted.outcome = whole ? ExtractedMember::Outcome::Found : ExtractedMember::Outcome::Failed;
        if (!whole) extracted.bytes.clear();
        return extracted;
    }
    // kRarEndArchive means every header was read without a match.
    extracted.outcome = extracted.result == kRarEndArchive ? ExtractedMember::Outcome::NotFound
                                                           : ExtractedMember::Outcome::Failed;
    return extracted;
}

std::vector<ListedMember> ListRarMembers(const std::string& archive, const std::string& password) {
    std::vector<ListedMember> members;
    RarOpenArchiveData data;
    data.archiveName = archive.c_str();
    data.openMode = kRarOpenList;
    RarArchiveHandle handle(RAROpenArchiveEx(&data));
    if (!handle) return members;
    ExtractionTarget target;
    target.password = &password;
    RARSetCallback(handle.get(), ExtractionCallback, reinterpret_cast<intptr_t>(&target));
    RarHeaderData header;
    // A member is listed only after its skip succeeds. The first header or skip error ends the
    // list, and the members read before it are kept.
    while (RARReadHeader(handle.get(), &header) == kRarSuccess &&
           RARProcessFile(handle.get(), kRarSkip, nullptr, nullptr) == kRarSuccess) {
        members.push_back({header.fileName, header.unpackedSize, (header.flags & kRarEntryDirectory) != 0});
    }
    return members;
}

ExtractedMember ExtractZipMember(const std::string& archive, std::string_view member, const std::string& password) {
    ExtractedMember extracted;
    ZipArchive zip;
    // A zip that does not open is reported as NotFound, not Failed.
    if (!zip.Open(archive, password)) {
        extracted.outcome = ExtractedMember::Outcome::NotFound;
        return extracted;
    }
    const int index = zip.FindByPrefix(member);
    if (index < 0) {
        extracted.outcome = ExtractedMember::Outcome::NotFound;
        return extracted;
    }
    auto bytes = zip.Extract(index);
    // A failed extraction keeps the default outcome, Failed.
    if (!bytes) return extracted;
    extracted.outcome = ExtractedMember::Outcome::Found;
    extracted.bytes = std::move(*bytes);
    return extracted;
}

void SetArchiveDamageReporter(std::function<void(const std::string& message)> reporter) {
    // An empty reporter clears the cache's listener.
    if (!reporter) {
        RarIndexCache::Instance().SetDamageListener(nullptr);
        return;
    }
    RarIndexCache::Instance().SetDamageListener(
        [reporter = std::move(reporter)](const std::string& archive, int result) {
            reporter(archive + ": " + RarResultText(result));
        });
}

ExtractedMember ExtractArchiveMember(const std::string& archive, std::string_view member, const std::string& password) {
    switch (KindOfArchive(archive)) {
        case ArchiveKind::Rar: return ExtractRarMember(archive, member, password);
        case ArchiveKind::Zip: return ExtractZipMember(archive, member, password);
        case ArchiveKind::Unknown: break;
    }
    // An Unknown kind falls through to a default ExtractedMember, which is Failed with result 0.
    return ExtractedMember{};
}

}  // namespace tavn
