/*
 * Classifies archive names by their ending, and splits or joins "archive::member" names. Each
 * function works on the text alone and touches no file.
 */
#include "archive/ArchiveNames.h"

#include "text/TextUtilities.h"

#include <algorithm>
#include <array>

namespace tavn {
namespace {

constexpr std::string_view kRarEnding = ".fsp";
constexpr std::string_view kZipEnding = ".zip";
constexpr std::array<std::string_view, 2> kArchiveMarks = {".fsp::", ".FSP::"};
constexpr std::array<std::string_view, 3> kMentionedKinds = {".zip", ".rar", ".fsp"};

// The member starts past the separator's two characters.
ArchivePath SplitAt(std::string_view name, size_t separator) {
    return ArchivePath{std::string(name.substr(0, separator)), std::string(name.substr(separator + kArchiveSeparator.size()))};
}

}  // namespace

ArchiveKind KindOfArchive(std::string_view archive) {
    if (EndsWithIgnoringCase(archive, kRarEnding)) return ArchiveKind::Rar;
    if (EndsWithIgnoringCase(archive, kZipEnding)) return ArchiveKind::Zip;
    return ArchiveKind::Unknown;
}

bool MentionsArchiveKind(std::string_view name) {
    return std::ranges::any_of(kMentionedKinds, [&](std::string_view kind) { return name.find(kind) != std::string_view::npos; });
}

std::optional<ArchivePath> SplitAtSeparator(std::string_view name) {
    const size_t separator = name.find(kArchiveSeparator);
    if (separator == std::string_view::npos) return std::nullopt;
    return SplitAt(name, separator);
}

std::optional<ArchivePath> SplitMarkedArchive(std::string_view name) {
    size_t mark = std::string_view::npos;
    // npos is the largest size_t, so an absent mark never wins and the earliest mark that is
    // present is kept.
    for (std::string_view archiveMark : kArchiveMarks) mark = std::min(mark, name.find(archiveMark));
    if (mark == std::string_view::npos) return std::nullopt;
    // Example: in "a/data.fsp::pic.png" the mark is at 6 and the split at 10, giving archive
    // "a/data.fsp" and member "pic.png".
    return SplitAt(name, mark + kRarEnding.size());
}

std::string JoinArchivePath(std::string_view archive, std::string_view member) {
    return std::string(archive).append(kArchiveSeparator).append(member);
}

std::string InMediaFolder(const std::string& name, const ArchiveSelection& selection) {
    // The prefix test is case-sensitive. Example: folder "media" and name "x.png" give
    // "media/x.png".
    if (selection.mediaFolder.empty() || name.starts_with(selection.mediaFolder)) return name;
    return selection.mediaFolder + "/" + name;
}

}  // namespace tavn
