// Finds one member of an archive by name and extracts it whole into memory: RAR archives through
// the RAR library's five calls, zip archives through the zip reader. Shared by the file reader,
// the memory reader and the loaders of pictures, sounds and videos. Only bytes whose checks all
// passed are ever handed back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

struct ExtractedMember {
    enum class Outcome { Found, NotFound, Failed };

    Outcome outcome = Outcome::Failed;  // NotFound: the archive is missing or holds no such member
    int result = 0;                     // the RAR library's result that ended the walk (RAR only)
    std::vector<uint8_t> bytes;         // the member's bytes when found

    bool Found() const { return outcome == Outcome::Found; }
};

constexpr unsigned kFileReaderCommentBuffer = 512;      // comment buffer of the file reader
constexpr unsigned kMemoryReaderCommentBuffer = 16384;  // comment buffer of the memory reader

// True when a RAR member stored under this name answers the request: the stored name, compared
// without regard to case over its own length, equals the start of the requested name.
bool RarNameMatches(std::string_view stored, std::string_view requested);

// The first matching member of the RAR archive (folders never match). Failed when the walk ended
// in any error: damage, a wrong or missing password, a checksum mismatch, a compressed member.
ExtractedMember ExtractRarMember(const std::string& archive, std::string_view member, const std::string& password,
                                 unsigned commentBufferSize = kFileReaderCommentBuffer);

// The first item of the zip archive whose name begins with the member name, without regard to case.
ExtractedMember ExtractZipMember(const std::string& archive, std::string_view member, const std::string& password);

struct ListedMember {
    std::string name;           // as stored
    uint64_t unpackedSize = 0;  // bytes once unpacked
    bool directory = false;     // a folder
};

// The members of the RAR archive, as far as its headers can be read with the password.
std::vector<ListedMember> ListRarMembers(const std::string& archive, const std::string& password);

// The module that archive damage is reported under.
constexpr const char* kArchiveModule = "CReadFile";

// Sends a message for each RAR archive whose headers are damaged or cut short, once for each
// state of its file, to the reporter (nothing: the damage goes unreported, the reads still fail).
void SetArchiveDamageReporter(std::function<void(const std::string& message)> reporter);

// By the archive name's last four characters, without regard to case: ".fsp" is RAR, ".zip" is
// zip; any other archive fails.
ExtractedMember ExtractArchiveMember(const std::string& archive, std::string_view member, const std::string& password);

}  // namespace tavn
