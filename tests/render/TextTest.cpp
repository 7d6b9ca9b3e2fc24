// TrueType text drawn into plain pixels: font names, measuring, shadow, outline, gradient, the
// straight colour of smoothed edges, alignment, and text fitted to a box. Fonts come from a font
// file on disk and from a member of an encrypted archive.
#include "archive/MediaArchives.h"
#include "render/CText2D.h"
#include "support/TestFolder.h"
#include "TextPixels.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavn {
namespace {

using test::Inked;
using test::PixelBlock;

// The system font is copied into the test folder in SetUp under another name, and the archive test
// reads its bytes again to pack them, so every font in these tests has the same glyphs.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueBlue = 0xFF0000FF;
constexpr uint32_t kOpaqueBlack = 0xFF000000;
// A rectangle with unbounded right and bottom edges, so the text is drawn at its own size; the
// boxed-text test compares a boxed draw against it.
constexpr PixelRect kUnbounded{0, 0, CText2D::kUnbounded, CText2D::kUnbounded};

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to exist before SetTrueTypeFont names it, so every test starts from DejaVu
        // Sans at 32 pixels loaded as "Frontier.ttf".
        std::filesystem::copy_file(kSystemFont, folder.File("Frontier.ttf"));
        text.SetTrueTypeFont("Frontier.ttf::DejaVu Sans", 32);
    }

    // The block the text is drawn into, unbounded from (x, y).
    PixelBlock Drawn(const char* words, int x = 0, int y = 0) {
        // The block is filled with zero, which is fully transparent, so Inked afterwards picks out
        // only the pixels the text wrote.
        PixelBlock block(400, 200);
        // The words go through "%s" so that a '%' in them is printed rather than read as a format.
        text.DrawToPixels(block.Target(), {x, y, CText2D::kUnbounded, CText2D::kUnbounded}, "%s", words);
        return block;
    }

    test::TestFolder folder;
    FontLibrary fonts;
    ArchiveSelection archive;
    // Class members are built in declaration order, so fonts and archive exist before text is
    // constructed with a pointer to archive and with fonts.
    CText2D text{ImageContext{nullptr, nullptr, nullptr, nullptr, &archive}, fonts, false};
};

TEST_F(TextTest, FontNamesSplitIntoFileAndFace) {
    struct Case {
        const char* name;
        const char* file;
        const char* face;
    };
    // The cases expect the following. A null name gives no file and the face Arial. The last "::"
    // separates the face, so an archive prefix stays in the file part. A name without "::" is a
    // file with no face. A name whose file part ends in ".ttfx" is taken whole as the file, with
    // no face.
    for (const Case& named : {Case{nullptr, "", "Arial"}, Case{"Trading Post NF.ttf::Trading Post NF", "Trading Post NF.ttf", "Trading Post NF"},
                              Case{"data.fsp::RUSTLER_.TTF::Rustler", "data.fsp::RUSTLER_.TTF", "Rustler"},
                              Case{"edmunds.ttf", "edmunds.ttf", ""}, Case{"odd.ttfx::Face", "odd.ttfx::Face", ""}}) {
        SCOPED_TRACE(named.name != nullptr ? named.name : "null");
        // The colour is set to red before each call, so the check below shows that SetTrueTypeFont
        // puts it back to opaque white.
        text.textColour = kOpaqueRed;
        EXPECT_TRUE(text.SetTrueTypeFont(named.name, 18));
        EXPECT_EQ(text.FontKind(), CText2D::Kind::TrueType);
        EXPECT_EQ(text.FontFile(), named.file);
        EXPECT_EQ(text.FaceName(), named.face);
        EXPECT_EQ(text.size, 18);
        EXPECT_EQ(text.textColour, CText2D::kOpaqueWhite);
    }
}

TEST_F(TextTest, MeasureGrowsWithSizeAndMakesRoomForShadowAndOutline) {
    const TextSize plain = text.Measure("Wyndale %d", 7);
    EXPECT_GT(plain.width, 100);
    EXPECT_GT(plain.height, 32);
    EXPECT_EQ(text.MeasuredWidth(), plain.width);
    text.size = 64;
    // Doubling the size from 32 to 64 is expected to more than multiply the width by one and a
    // half.
    EXPECT_GT(text.Measure("Wyndale 7").width, plain.width * 3 / 2);
    text.size = 32;
    text.shadowOn = true;
    text.shadowX = 3;
    text.shadowY = -2;
    const TextSize shadowed = text.Measure("Wyndale 7");
    // The shadow adds twice its offset on each axis, whatever the sign: 2 × 3 = 6 to the width and
    // 2 × |-2| = 4 to the height.
    EXPECT_EQ(shadowed.width, plain.width + 6);
    EXPECT_EQ(shadowed.height, plain.height + 4);
    text.outlineOn = true;
    text.outlineX = 5;
    text.outlineY = 1;
    // The outline adds 2 × 5 = 10 on top of the shadow's 6, and an empty string still gets those
    // 16 pixels of room.
    EXPECT_EQ(text.Measure("Wyndale 7").width, plain.width + 6 + 10);
    EXPECT_EQ(text.Measure("%s", "").width, 6 + 10);
    text.shadowOn = text.outlineOn = false;
    EXPECT_EQ(text.Measure("%s", "").width, 0);
    // Two lines are exactly twice as tall as one.
    EXPECT_EQ(text.Measure("Two\nlines").height, plain.height * 2);
}

TEST_F(TextTest, DrawsWithinTheMeasuredRectangleInStraightColour) {
    text.textColour = kOpaqueRed;
    const TextSize measured = text.Measure("Gold %c5", '\xA3');
    // The string literal is split so that the hex escape ends at A3; written as one literal,
    // "\xA35" would read the 5 as another hex digit.
    const PixelBlock block = Drawn("Gold \xA3" "5", 10, 20);
    // The last drawn rectangle is reported from the origin with the measured size, not at the (10,
    // 20) where the text was placed.
    EXPECT_EQ(text.LastDrawnRectangle(), (PixelRect{0, 0, measured.width, measured.height}));
    const PixelRect ink = block.BoxOf(Inked);
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.right, 10 + measured.width);
    EXPECT_LE(ink.bottom, 20 + measured.height);
    // Smoothed edges keep the text's colour and only lose alpha.
    EXPECT_GT(block.Count([](uint32_t pixel) { return pixel == kOpaqueRed; }), 50);
    // Partly transparent edge pixels must exist, and the next check requires that none of them has
    // an RGB other than pure red: the alpha falls while the colour is not scaled down.
    EXPECT_GT(block.Count([](uint32_t pixel) { return Inked(pixel) && (pixel >> 24) < 0xFF; }), 10);
    EXPECT_EQ(block.Count([](uint32_t pixel) { return Inked(pixel) && (pixel & 0xFFFFFF) != 0xFF0000; }), 0);
}

TEST_F(TextTest, OutlineSurroundsTheTextAndIsAtMostTwoPixelsThick) {
    text.outlineOn = true;
    text.outlineColour = kOpaqueBlack;
    text.outlineX = text.outlineY = 2;
    const PixelBlock two = Drawn("Ox", 20, 20);
    text.outlineX = text.outlineY = 5;
    const PixelBlock five = Drawn("Ox", 20, 20);
    // Outlines of 2 and of 5 give identical pixels, so the thickness is capped at two.
    EXPECT_EQ(two.pixels, five.pixels);
    text.outlineOn = false;
    const PixelBlock bare = Drawn("Ox", 20, 20);
    const PixelRect inner = bare.BoxOf(Inked);
    const PixelRect outer = two.BoxOf(Inked);
    // The outlined ink is expected to reach exactly 2 pixels past the bare ink on the left, right
    // and top.
    EXPECT_EQ(outer.left, inner.left - 2);
    EXPECT_EQ(outer.right, inner.right + 2);
    EXPECT_EQ(outer.top, inner.top - 2);
    EXPECT_GT(two.Count([](uint32_t pixel) { return pixel == kOpaqueBlack; }), 100);
}

TEST_F(TextTest, ShadowIsDrawnAtItsOffsetUnderTheText) {
    const PixelRect bare = Drawn("Tall", 20, 20).BoxOf(Inked);
    text.shadowOn = true;
    text.shadowColour = kOpaqueBlack;
    text.shadowX = 4;
    text.shadowY = 6;
    const PixelBlock shadowed = Drawn("Tall", 20, 20);
    EXPECT_EQ(shadowed.BoxOf([](uint32_t pixel) { return pixel == kOpaqueBlack; }).bottom, bare.bottom + 6);
    // A positive offset of (4, 6) widens the inked box only to the right and down; its left and
    // top stay those of the bare text.
    EXPECT_EQ(shadowed.BoxOf(Inked), (PixelRect{bare.left, bare.top, bare.right + 4, bare.bottom + 6}));
}

TEST_F(TextTest, GradientRunsFromTheFirstColourToTheSecond) {
    text.gradientOn = true;
    text.gradientColour1 = kOpaqueRed;
    text.gradientColour2 = kOpaqueBlue;
    struct Case {
        int direction;
        bool acrossWidth;  // the colours change from left to right, else from top to bottom
    };
    // Direction 3 is expected to change colour across the width. Directions 4 and 0 are expected
    // to change it down the height.
    for (const Case& gradient : {Case{3, true}, Case{4, false}, Case{0, false}}) {
        SCOPED_TRACE(gradient.direction);
        text.gradientDirection = gradient.direction;
        // Two lines give the ink enough height for a top-to-bottom gradient to show.
        const PixelBlock block = Drawn("MMMMMM\nMMMMMM");
        const PixelRect ink = block.BoxOf(Inked);
        // Mean red minus mean blue of the opaque pixels in the first and last quarter of the ink.
        auto redness = [&](bool firstQuarter) {
            long sum = 0;
            long count = 0;
            for (int y = ink.top; y < ink.bottom; ++y) {
                for (int x = ink.left; x < ink.right; ++x) {
                    // The position is mapped to a quarter from 0 to 3. For example, with ink 200
                    // wide, a pixel 160 past the left edge gives 160 × 4 / 200 = 3.
                    const int along = gradient.acrossWidth ? (x - ink.left) * 4 / ink.Width() : (y - ink.top) * 4 / ink.Height();
                    // Only fully opaque pixels count, so the faded edges do not pull the mean
                    // colour around.
                    if (along != (firstQuarter ? 0 : 3) || block.At(x, y) >> 24 != 0xFF) continue;
                    sum += static_cast<long>(test::Red(block.At(x, y))) - static_cast<long>(test::Blue(block.At(x, y)));
                    ++count;
                }
            }
            // With no pixels counted the result is 0, which fails both expectations below instead
            // of dividing by zero.
            return count == 0 ? 0 : sum / count;
        };
        EXPECT_GT(redness(true), 100);
        EXPECT_LT(redness(false), -100);
    }
}

TEST_F(TextTest, CentreAndRightAlignmentPlaceLinesWithinTheBlock) {
    // The reference boxes are drawn before alignment is changed, at whatever alignment the text
    // starts with.
    const PixelRect wide = Drawn("WWWW").BoxOf(Inked);
    const PixelRect narrow = Drawn("W").BoxOf(Inked);
    struct Case {
        int alignment;
        int expectedLeft;
    };
    // For example, if "W" starts at 2 and is 25 wide and "WWWW" is 100 wide: centring expects 2 +
    // 75 / 2 = 39, and right alignment expects the wide line's right edge minus 25.
    for (const Case& aligned : {Case{0, narrow.left}, Case{1, narrow.left + (wide.Width() - narrow.Width()) / 2},
                                Case{2, wide.right - narrow.Width()}}) {
        SCOPED_TRACE(aligned.alignment);
        text.alignment = aligned.alignment;
        PixelBlock block = Drawn("W\nWWWW");
        // The pixels are stored row by row, so shrinking the height and then the vector keeps only
        // the top rows, which hold the first line, "W".
        block.height = text.Measure("W\nWWWW").height / 2;  // the first line only
        block.pixels.resize(static_cast<size_t>(block.width * block.height));
        // A tolerance of 2 pixels is allowed on the expected left edge.
        EXPECT_NEAR(block.BoxOf(Inked).left, aligned.expectedLeft, 2);
    }
}

TEST_F(TextTest, FontsLoadFromEncryptedArchiveMembers) {
    const std::string path = folder.File("media.fsp");
    // The archive holds a copy of the font file and is protected by a password.
    ASSERT_TRUE(test::MakeRar(path, {{"Fancy.ttf", test::ReadBytes(kSystemFont)}}, "secret"));
    archive.SetArchiveName("media.fsp");
    archive.SetPassword("secret");
    // This measurement uses the font on disk that SetUp loaded.
    const TextSize fromDisk = text.Measure("Frontier");
    text.SetTrueTypeFont("media.fsp::Fancy.ttf::DejaVu Sans", 32);
    EXPECT_EQ(text.Measure("Frontier").width, fromDisk.width);
    // No file named Fancy.ttf is on disk yet, so this name can only be found in the archive
    // selected above; the disk copy is made later, on purpose.
    text.SetTrueTypeFont("Fancy.ttf::DejaVu Sans", 32);  // a member of the default archive
    EXPECT_EQ(text.Measure("Frontier").width, fromDisk.width);
    // FileFace expects an archive member named in full to load, and a member that does not exist
    // to give null.
    EXPECT_NE(fonts.FileFace("media.fsp::Fancy.ttf", "DejaVu Sans", kFontRegular, archive), nullptr);
    EXPECT_EQ(fonts.FileFace("media.fsp::Missing.ttf", "", kFontRegular, archive), nullptr);
    std::filesystem::copy_file(kSystemFont, folder.File("Fancy.ttf"));
    // With the wrong password, the file on disk still has to be found.
    const ArchiveSelection wrong{"media.fsp", "wrong", "", false};
    EXPECT_NE(fonts.FileFace("Fancy.ttf", "", kFontRegular, wrong), nullptr) << "a disk file comes first";
}

TEST_F(TextTest, MissingFontsAndUnknownFacesStillPrint) {
    test::WriteText(folder.File("broken.ttf"), "not a font at all");
    // The three names cover a missing file, a file that is not a font, and a real font with an
    // unknown family; each must still measure and draw.
    for (const char* name : {"absent.ttf::Nothing", "broken.ttf", "Frontier.ttf::No Such Family"}) {
        SCOPED_TRACE(name);
        text.SetTrueTypeFont(name, 24);
        EXPECT_GT(text.Measure("Still here").width, 50);
        EXPECT_GT(Drawn("Still here").Count(Inked), 100);
    }
}

TEST_F(TextTest, BoxedTextShrinksBelowItsSizeUntilItFits) {
    // Fitting always gives up at least one pixel of size.
    text.size = 61;
    text.DrawToPixels(PixelBlock(4000, 200).Target(), {0, 0, 4000, 200}, "HHHHHHHHHH");
    // The helper sets the size on every call because the callers compare different sizes, and it
    // returns the width of the ink.
    auto inkWidth = [&](const PixelRect& box, int pixelSize) {
        PixelBlock block(4000, 200);
        text.size = pixelSize;
        text.DrawToPixels(block.Target(), box, "HHHHHHHHHH");
        return block.BoxOf(Inked).Width();
    };
    const PixelRect big{0, 0, 4000, 200};
    // Ten H's at 61 pixels fit easily in 4000 by 200, yet the boxed draw is expected to match an
    // unboxed draw at 60, one pixel smaller.
    EXPECT_EQ(inkWidth(big, 61), inkWidth(kUnbounded, 60));
    EXPECT_NE(inkWidth(big, 61), inkWidth(kUnbounded, 61));

    // A sentence too wide for its box wraps and shrinks inside it.
    PixelBlock block(400, 200);
    text.size = 40;
    text.shadowOn = true;
    text.shadowColour = kOpaqueBlack;
    text.shadowX = text.shadowY = 3;
    const PixelRect box{50, 40, 250, 140};
    // The call returns the box it was given.
    EXPECT_EQ(text.DrawToPixels(block.Target(), box, "The three towers fall %s", "tonight"), box);
    const PixelRect ink = block.BoxOf(Inked);
    EXPECT_GE(ink.left, box.left);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.right, box.right);
    EXPECT_LE(ink.bottom, box.bottom);
    // An ink height above 40, the starting size, shows that the text wrapped onto more than one
    // line.
    EXPECT_GT(ink.Height(), 40) << "more than one line";
}

TEST_F(TextTest, BoxedTextCentresInTheBox) {
    text.size = 20;
    text.centreVertically = text.centreHorizontally = true;
    PixelBlock block(400, 200);
    text.DrawToPixels(block.Target(), {0, 0, 400, 200}, "Mid");
    const PixelRect ink = block.BoxOf(Inked);
    // The midpoints of the ink are expected near the centre of the 400 by 200 block, within 3
    // pixels across and 6 pixels down.
    EXPECT_NEAR((ink.left + ink.right) / 2, 200, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 100, 6);
}

}  // namespace
}  // namespace tavn
