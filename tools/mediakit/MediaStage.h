// One archive's staging folder: the kit's generators write member files into it, and the stage
// packs everything it holds into an encrypted RAR archive, members in name order with no dates,
// so that the same members always make the same listing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wyndale::mediakit {

class MediaStage {
public:
    // The stage of the archive (for example "data5.fsp") in the folder.
    MediaStage(std::filesystem::path folder, std::string archiveName);

    // Empties the folder (creating it when missing); false when that fails.
    bool Reset() const;
    // Writes one member file, replacing any old one; false when it cannot be written.
    bool Write(const std::string& member, std::span<const uint8_t> bytes) const;
    bool Write(const std::string& member, std::string_view text) const;

    // The member names held, "/" between folders, in byte order.
    std::vector<std::string> Members() const;
    // Packs every member into runFolder/archiveName with the password; false on any failure.
    bool PackInto(const std::filesystem::path& runFolder, const std::string& password) const;

    const std::filesystem::path& Folder() const { return folder_; }
    const std::string& ArchiveName() const { return archiveName_; }

private:
    std::filesystem::path folder_;  // where the members are written
    std::string archiveName_;       // the archive's file name
};

}  // namespace wyndale::mediakit
