// Texture-pack member lines: matching on the member name's length, the ten fields with any mix of
// separators, missing fields, names read from disk, and pack pictures of archives.
#include "render/CImageLoader.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

TEST(TexturePackTest, MemberLineFieldsAreRead) {
    // The text begins with blank and CRLF lines. One line separates its fields with ", " and the
    // other with spaces only.
    const std::string text = "\n\r\nstar stars.png, 10, 20, 74, 84, 0, 0, 1, 1, 1\r\nmoon moon.png 0 0 8 8 0 0 0 0 0\n";
    // Searching for "STAR" finds the line "star", so member names match regardless of case.
    const auto star = CImageLoader::FindPackLine(text, "STAR", nullptr);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->picture, "stars.png");
    // Fields two to five are the left, top, right and bottom of the member's rectangle.
    EXPECT_EQ((PixelRect{star->left, star->top, star->right, star->bottom}), (PixelRect{10, 20, 74, 84}));
    // The star line ends with 1, 1, 1 and is read as rotated; the moon line has all zeros and is
    // not.
    EXPECT_TRUE(star->rotated);
    const auto moon = CImageLoader::FindPackLine(text, "moon", nullptr);
    ASSERT_TRUE(moon);
    EXPECT_FALSE(moon->rotated);
    EXPECT_FALSE(CImageLoader::FindPackLine(text, "sun", nullptr));
}

TEST(TexturePackTest, LinesMatchOverTheMemberNameOnly) {
    // The "play_hover" line comes before "play", and its first four characters are "play".
    const std::string text = "play_hover hover.png 1 2 3 4 0 0 0 0 0\nplay play.png 5 6 7 8 0 0 0 0 0\n";
    const auto play = CImageLoader::FindPackLine(text, "play", nullptr);
    ASSERT_TRUE(play);
    // The longer member's line is taken, its fields read from after the first four characters.
    EXPECT_EQ(play->picture, "_hover");
    // The fields are read after the first four characters, so "_hover" becomes the picture.
    // "hover.png" then reads as 0, and 1, 2, 3 fill top, right and bottom; the last number, 4, is
    // not used for the rectangle.
    EXPECT_EQ((PixelRect{play->left, play->top, play->right, play->bottom}), (PixelRect{0, 1, 2, 3}));
}

TEST(TexturePackTest, ShortLinesLeaveMissingFieldsAtZero) {
    const std::string archive = "data.fsp";
    // Fields are separated by tabs, and there are only four of them, so right and bottom are
    // missing.
    const auto entry = CImageLoader::FindPackLine("card\tdeck.png\t3\t4", "card", &archive);
    ASSERT_TRUE(entry);
    // When an archive is given, the picture name is prefixed with it and "::".
    EXPECT_EQ(entry->picture, "data.fsp::deck.png");
    EXPECT_EQ((PixelRect{entry->left, entry->top, entry->right, entry->bottom}), (PixelRect{3, 4, 0, 0}));
    EXPECT_FALSE(entry->rotated);
    // A line holding only the member name still matches, with an empty picture.
    const auto bare = CImageLoader::FindPackLine("card", "card", nullptr);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->picture, "");
}

TEST(TexturePackTest, PackEntriesAreParsedFromDiskByTheirFullName) {
    test::TestFolder folder;
    test::WriteText(folder.File("ui.tid"), "star stars.png,10,20,74,84,0,0,1,1,1\n");
    CImageLoader loader;
    ArchiveSelection archive;
    // ">>" separates the pack file from the member name.
    ASSERT_TRUE(loader.ParsePackEntry(folder.File("ui.tid") + ">>star", archive));
    EXPECT_EQ(loader.Entry().packPath, folder.File("ui.tid"));
    EXPECT_EQ(loader.Entry().member, "star");
    EXPECT_EQ(loader.Entry().picture, "stars.png");
    EXPECT_FALSE(loader.ParsePackEntry(folder.File("ui.tid") + ">>comet", archive));
    EXPECT_FALSE(loader.ParsePackEntry(folder.File("missing.tid") + ">>star", archive));
    // A member name of 260 characters is refused even though the pack file exists.
    EXPECT_FALSE(loader.ParsePackEntry(folder.File("ui.tid") + ">>" + std::string(260, 's'), archive));
}

TEST(TexturePackTest, SidesRoundUpToPowersOfTwo) {
    // Zero stays zero, powers of two are unchanged, and any other side goes up to the next power:
    // 3 becomes 4, and 129 becomes 256.
    for (const auto& [side, rounded] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 2u}, {3u, 4u}, {30u, 32u}, {100u, 128u}, {128u, 128u}, {129u, 256u}}) {
        EXPECT_EQ(CImageLoader::RoundUpToPowerOfTwo(side), rounded) << side;
    }
}

}  // namespace
}  // namespace tavn
