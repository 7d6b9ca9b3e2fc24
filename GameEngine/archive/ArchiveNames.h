// The names of archives and their members, in one place. An archive is named by its ending: ".fsp"
// for RAR archives, ".zip" for zip archives, without regard to case. "archive::member" names a
// member of an archive; where an archive is named inside a longer name, only ".fsp::" or ".FSP::"
// (not a mixed-case form) marks it. A loose file is looked for in the media folder when one is set.
#pragma once

#include "archive/ArchiveSelection.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavn {

constexpr std::string_view kArchiveSeparator = "::";  // between archive and member

enum class ArchiveKind { Unknown, Rar, Zip };

// An archive name and the name of one of its members.
struct ArchivePath {
    std::string archive;  // the archive file's name
    std::string member;   // the member's name inside it
};

// The kind the archive name's ending gives; Unknown for any other ending.
ArchiveKind KindOfArchive(std::string_view archive);

// True when ".zip", ".rar" or ".fsp" (lower case) stands anywhere in the name.
bool MentionsArchiveKind(std::string_view name);

// The parts before and after the name's first separator; nothing when it holds none.
std::optional<ArchivePath> SplitAtSeparator(std::string_view name);

// The RAR archive a name marks with ".fsp::" or ".FSP::" (the first of them) and the member after
// it; nothing when no archive is marked.
std::optional<ArchivePath> SplitMarkedArchive(std::string_view name);

// "archive::member".
std::string JoinArchivePath(std::string_view archive, std::string_view member);

// Where a loose file of the name lies: inside the selection's media folder, unless there is none
// or the name already starts with it.
std::string InMediaFolder(const std::string& name, const ArchiveSelection& selection);

}  // namespace tavn
