// Archive names: the kind an ending gives, the split of "archive::member" names, and the media
// folder in front of loose files.
#include "archive/ArchiveNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavn {
namespace {

// ".fsp" gives the Rar kind and ".zip" the Zip kind, in any letter case. ".rar", a further ending
// after ".fsp", or the bare word "fsp" give Unknown.
TEST(ArchiveNames, EndingGivesTheKindWithoutRegardToCase) {
    const std::pair<const char*, ArchiveKind> cases[] = {
        {"data.fsp", ArchiveKind::Rar}, {"Sounds.FSP", ArchiveKind::Rar}, {"cards.Zip", ArchiveKind::Zip},
        {"data.rar", ArchiveKind::Unknown}, {"data.fsp.bak", ArchiveKind::Unknown}, {"fsp", ArchiveKind::Unknown},
        {"", ArchiveKind::Unknown},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(KindOfArchive(name), kind) << name;
}

TEST(ArchiveNames, NamesSplitAtTheirSeparatorOrMark) {
    struct Case {
        const char* name;
        std::optional<std::pair<std::string, std::string>> atSeparator;  // archive, member
        std::optional<std::pair<std::string, std::string>> atMark;
    };
    using Parts = std::pair<std::string, std::string>;
    // SplitAtSeparator cuts at the first "::" whatever precedes it. SplitMarkedArchive needs an
    // all-lower or all-upper ".fsp::" and cuts right after that mark, so "pack.tid::m.fsp::n"
    // becomes "pack.tid::m.fsp" and "n". A ".zip" ending marks nothing.
    const Case cases[] = {
        {"data.fsp::card.png", Parts{"data.fsp", "card.png"}, Parts{"data.fsp", "card.png"}},
        {"a.zip::b::c", Parts{"a.zip", "b::c"}, std::nullopt},
        {"dir/x.FSP::fonts.ttf::Face", Parts{"dir/x.FSP", "fonts.ttf::Face"}, Parts{"dir/x.FSP", "fonts.ttf::Face"}},
        {"x.Fsp::m", Parts{"x.Fsp", "m"}, std::nullopt},  // a mixed-case ending marks no archive
        {"pack.tid::m.fsp::n", Parts{"pack.tid", "m.fsp::n"}, Parts{"pack.tid::m.fsp", "n"}},
        {"data5.fsp::", Parts{"data5.fsp", ""}, Parts{"data5.fsp", ""}},
        {"card.png", std::nullopt, std::nullopt},
    };
    // Reduces an ArchivePath to its archive and member so that it compares with the table's pairs.
    const auto parts = [](const std::optional<ArchivePath>& path) {
        return path ? std::optional(Parts{path->archive, path->member}) : std::nullopt;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parts(SplitAtSeparator(c.name)), c.atSeparator) << c.name;
        EXPECT_EQ(parts(SplitMarkedArchive(c.name)), c.atMark) << c.name;
    }
    EXPECT_EQ(JoinArchivePath("data.fsp", "card.png"), "data.fsp::card.png");
}

// With no media folder the name is unchanged. With one, the folder is put in front once, and a
// name already under it is left alone.
TEST(ArchiveNames, LooseFilesLieInTheMediaFolder) {
    ArchiveSelection selection;
    EXPECT_EQ(InMediaFolder("card.png", selection), "card.png");
    selection.mediaFolder = "media";
    EXPECT_EQ(InMediaFolder("card.png", selection), "media/card.png");
    EXPECT_EQ(InMediaFolder("media/card.png", selection), "media/card.png");
}

// Lower-case ".rar" or ".zip" before the separator counts, even with a further ending after it.
// Upper-case "DATA.FSP" and a name with no ending at all do not count.
TEST(ArchiveNames, AnyArchiveKindMayBeMentioned) {
    EXPECT_TRUE(MentionsArchiveKind("old.rar::a"));
    EXPECT_TRUE(MentionsArchiveKind("a.zip.bak::b"));
    EXPECT_FALSE(MentionsArchiveKind("DATA.FSP::a"));
    EXPECT_FALSE(MentionsArchiveKind("data::a"));
}

}  // namespace
}  // namespace tavn
