// Bitmap fonts: glyph cells cut from a picture, measuring, and copying glyphs into pixels with
// wrapping at spaces.
#include "render/BitmapGlyphs.h"
#include "TextPixels.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

using test::PixelBlock;

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kInk = 0xFF202020;
constexpr int kUnbounded = -1;

// A font picture: 16 pixels wide, one 16-row cell per character; glyph i is `widths[i]` columns
// of ink from the left, the rest background (magenta, or alpha 0 with alpha).
PixelBlock FontPicture(const std::vector<int>& widths, bool alpha) {
    PixelBlock picture(16, 16 * static_cast<int>(widths.size()), alpha ? 0x00FFFFFF : kMagenta, alpha);
    for (size_t cell = 0; cell < widths.size(); ++cell) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < widths[cell]; ++x) picture.At(x, static_cast<int>(cell) * 16 + y) = kInk;
        }
    }
    return picture;
}

TEST(BitmapGlyphsTest, CellsAreCutAtTheirLastInkedColumn) {
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "alpha" : "magenta");
        PixelBlock picture = FontPicture({5, 16, 0, 9}, alpha);
        BitmapGlyphs glyphs;
        ASSERT_TRUE(glyphs.Scan(picture.Target(), "AB C"));
        ASSERT_EQ(glyphs.Glyphs().size(), 4u);
        EXPECT_EQ(glyphs.Glyphs()[0].rectangle, (PixelRect{0, 0, 4, 16}));
        EXPECT_EQ(glyphs.Glyphs()[1].rectangle, (PixelRect{0, 16, 15, 32}));
        EXPECT_EQ(glyphs.Glyphs()[2].rectangle, (PixelRect{0, 32, 0, 48}));
        EXPECT_EQ(glyphs.Glyphs()[3].character, 'C');
        EXPECT_EQ(glyphs.LineHeight(), 16);
    }
}

TEST(BitmapGlyphsTest, CellHeightIsThePictureHeightOverTheCharacterCount) {
    PixelBlock picture(8, 256, kInk, false);
    BitmapGlyphs glyphs;
    ASSERT_TRUE(glyphs.Scan(picture.Target(), "0123456789ABCDEF"));
    EXPECT_EQ(glyphs.Glyphs()[15].rectangle, (PixelRect{0, 240, 7, 256}));
    PixelBlock uneven(8, 100, kInk, false);
    ASSERT_TRUE(glyphs.Scan(uneven.Target(), "abc"));
    EXPECT_EQ(glyphs.Glyphs()[2].rectangle, (PixelRect{0, 66, 7, 99}));
    EXPECT_FALSE(glyphs.Scan(uneven.Target(), ""));
}

TEST(BitmapGlyphsTest, MeasureAddsAdvancesAndHalfTheLastGlyphForMissingCharacters) {
    PixelBlock picture = FontPicture({5, 9, 7}, false);  // glyph widths 4, 8, 6
    BitmapGlyphs glyphs;
    ASSERT_TRUE(glyphs.Scan(picture.Target(), "ABC"));
    struct Case {
        const char* text;
        int spacing;
        float scaleX;
        int width;
        int height;
    };
    for (const Case& measured : {Case{"AB", 0, 1, 13, 17}, Case{"AB", 2, 1, 4 + 2 + 8 + 2 - 2 + 1, 17},
                                 Case{"A?", 1, 1, 5 + 4 - 1 + 1, 17}, Case{"BB", 0, 1.5f, 12 + 12 + 1, 17},
                                 Case{"??", 0, 1, 7, 1}, Case{"", 3, 1, -2, 1}}) {
        SCOPED_TRACE(measured.text);
        const TextSize size = glyphs.Measure(measured.text, measured.spacing, measured.scaleX);
        EXPECT_EQ(size.width, measured.width);
        EXPECT_EQ(size.height, measured.height);
    }
}

TEST(BitmapGlyphsTest, DrawCopiesGlyphsAtThePenAndSkipsMissingOnes) {
    PixelBlock picture = FontPicture({5, 9}, false);  // widths 4 and 8
    BitmapGlyphs glyphs;
    ASSERT_TRUE(glyphs.Scan(picture.Target(), "AB"));
    for (const bool targetAlpha : {true, false}) {
        SCOPED_TRACE(targetAlpha ? "alpha target" : "plain target");
        PixelBlock target(100, 40, targetAlpha ? 0 : 0xFF112233, targetAlpha);
        const PixelRect drawn = glyphs.Draw(picture.Target(), target.Target(), {10, 5, kUnbounded, kUnbounded}, "A?B", 1, 1, 1);
        EXPECT_EQ(drawn, (PixelRect{10 + 5 + 5 + 9, 5, kUnbounded, kUnbounded}));
        // "A" covers 10..13, "?" advances half of "B" plus the spacing and draws nothing, "B" covers 20..27.
        EXPECT_EQ(target.BoxOf([](uint32_t pixel) { return pixel == kInk; }), (PixelRect{10, 5, 28, 21}));
        EXPECT_NE(target.At(14, 10), kInk);
        EXPECT_NE(target.At(19, 10), kInk);
        EXPECT_EQ(target.At(20, 10), kInk);
    }
    PixelBlock scaled(100, 60);
    glyphs.Draw(picture.Target(), scaled.Target(), {0, 0, kUnbounded, kUnbounded}, "A", 0, 2, 3);
    EXPECT_EQ(scaled.BoxOf([](uint32_t pixel) { return pixel == kInk; }), (PixelRect{0, 0, 8, 48}));
}

TEST(BitmapGlyphsTest, BoxedTextWrapsAtSpacesAndStopsAtTheBottom) {
    PixelBlock picture = FontPicture({5, 5}, false);  // 'A' and ' ' both 4 wide
    BitmapGlyphs glyphs;
    ASSERT_TRUE(glyphs.Scan(picture.Target(), "A "));
    PixelBlock target(100, 100);
    // Lines of at most 20 pixels: "AAA" fits (12), "AAA AAA" does not (28).
    glyphs.Draw(picture.Target(), target.Target(), {0, 0, 20, 32}, "AAA AAA AAAAAAAAAAA", 0, 1, 1);
    EXPECT_EQ(target.At(0, 0), kInk);
    EXPECT_EQ(target.At(0, 16), kInk) << "the second word starts the second line";
    EXPECT_EQ(target.BoxOf([](uint32_t pixel) { return pixel == kInk; }), (PixelRect{0, 0, 12, 32})) << "and the third is cut at the bottom";

    // A word longer than the line breaks before the character that overflows.
    PixelBlock longWord(100, 100);
    glyphs.Draw(picture.Target(), longWord.Target(), {0, 0, 10, 100}, "AAAAA", 0, 1, 1);
    EXPECT_EQ(longWord.BoxOf([](uint32_t pixel) { return pixel == kInk; }), (PixelRect{0, 0, 8, 48}));

    // A glyph wider than the whole line stays on a line of its own.
    PixelBlock narrow(100, 100);
    glyphs.Draw(picture.Target(), narrow.Target(), {0, 0, 2, 100}, "AA", 0, 1, 1);
    EXPECT_EQ(narrow.BoxOf([](uint32_t pixel) { return pixel == kInk; }), (PixelRect{0, 0, 4, 32}));
}

}  // namespace
}  // namespace tavn
