// Which media archive the program reads and with which password, and an optional media folder.
// The engine main routine clears it before anything else; the game main routine fills it.
#pragma once

#include <string>

namespace tavn {

struct ArchiveSelection {
    static constexpr size_t kMaxName = 511;      // longest archive name kept
    static constexpr size_t kMaxPassword = 511;  // longest password kept
    static constexpr size_t kMaxFolder = 259;    // longest media folder kept

    std::string archiveName;     // e.g. "data.fsp"
    std::string password;        // the archives' password
    std::string mediaFolder;     // optional folder of loose media
    bool secondArchive = false;  // the second media archive ("data.2.fsp") is in use

    void Clear() { *this = ArchiveSelection{}; }
    void SetArchiveName(const std::string& name) { archiveName = name.substr(0, kMaxName); }
    void SetPassword(const std::string& text) { password = text.substr(0, kMaxPassword); }
};

}  // namespace tavn
