// Members are read back whole and handed to the engine's RAR writer, which replaces the archive
// atomically.
#include "MediaStage.h"

#include "sys/FileIo.h"
#include "sys/rar/RarWriter.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace wyndale::mediakit {

namespace fs = std::filesystem;

namespace {

// Caps the bytes read for each member when packing: 256 << 20 is 268,435,456 bytes.
constexpr size_t kMaxMemberBytes = size_t{256} << 20;  // no generated member comes near this

}  // namespace

MediaStage::MediaStage(fs::path folder, std::string archiveName)
    : folder_(std::move(folder)), archiveName_(std::move(archiveName)) {}

bool MediaStage::Reset() const {
    std::error_code error;
    // remove_all on a missing folder is not an error, so the first Reset of a fresh stage still
    // succeeds.
    fs::remove_all(folder_, error);
    if (error) return false;
    fs::create_directories(folder_, error);
    return !error && fs::is_directory(folder_, error);
}

bool MediaStage::Write(const std::string& member, std::span<const uint8_t> bytes) const {
    const fs::path path = folder_ / member;
    std::error_code error;
    // A member name containing "/" lands in subfolders, so the member's parent folders are made
    // first.
    fs::create_directories(path.parent_path(), error);
    if (error) return false;
    return tavn::sys::WriteFileAtomically(path.string(), bytes);
}

bool MediaStage::Write(const std::string& member, std::string_view text) const {
    return Write(member, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> MediaStage::Members() const {
    std::vector<std::string> names;
    std::error_code error;
    // An error ends the walk without a failure, so the list may come back shorter instead of the
    // call failing.
    for (fs::recursive_directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) names.push_back(fs::relative(it->path(), folder_, error).generic_string());
    }
    // Sorting gives byte order, so the archive lists members the same way whatever order the file
    // system returns.
    std::sort(names.begin(), names.end());
    return names;
}

bool MediaStage::PackInto(const fs::path& runFolder, const std::string& password) const {
    tavn::sys::rar::RarWriter writer(tavn::sys::rar::RarWriteOptions{password, false, tavn::sys::rar::kDefaultKdfLog2, {}});
    if (!writer.Ready()) return false;
    for (const std::string& member : Members()) {
        const auto bytes = tavn::sys::ReadFileBytes((folder_ / member).string(), kMaxMemberBytes);
        if (!bytes || !writer.Add(member, *bytes)) {
            std::fprintf(stderr, "wyndale-mediakit: cannot pack %s into %s\n", member.c_str(), archiveName_.c_str());
            return false;
        }
    }
    std::error_code error;
    // The run folder is created only after every member was added, so a member that cannot be read
    // writes no archive.
    fs::create_directories(runFolder, error);
    return !error && writer.WriteTo((runFolder / archiveName_).string());
}

}  // namespace wyndale::mediakit
