// The kit's pictures as the game's picture loaders read them: every file decodes at its size,
// the Targa and JPEG writers keep orientation and colours, the 52 faces are all different, the
// golden ticket pack's lines parse to their rectangles, and two runs write the same bytes.
#include "art/Artwork.h"
#include "art/CardPainter.h"
#include "art/ScreenPainter.h"
#include "art/TicketPackPainter.h"
#include "core/IrrlichtApi.h"
#include "render/CImageLoader.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wyndale::mediakit {
namespace {

// The artwork written once for every test of the file, with a device to decode it.
class ArtPictureTest : public ::testing::Test {
protected:
    // The artwork is written once into a shared folder, and a null-driver device decodes it
    // without a window.
    static void SetUpTestSuite() {
        folder_ = new tavn::test::TestFolder;
        // Assertions cannot stop the suite here, so the result is kept for SetUp to check in every
        // test.
        written_ = MakeArtwork(folder_->Path());
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_NONE;
        // May be null, which SetUp also checks before any test uses it.
        device_ = irr::createDeviceEx(parameters);
    }

    static void TearDownTestSuite() {
        // Both statics are null-checked or reset, so teardown after a failed setup is harmless.
        if (device_ != nullptr) device_->drop();
        device_ = nullptr;
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(written_);
        ASSERT_NE(device_, nullptr);
    }

    static std::string Path(const std::string& name) { return folder_->File(name); }

    // The picture decoded by the 3D library's loaders, owned by the caller; null when it does not decode.
    static irr::video::IImage* Decode(const std::string& name) {
        return device_->getVideoDriver()->createImageFromFile(Path(name).c_str());
    }

    static tavn::test::TestFolder* folder_;
    static irr::IrrlichtDevice* device_;
    static bool written_;
};

tavn::test::TestFolder* ArtPictureTest::folder_ = nullptr;
irr::IrrlichtDevice* ArtPictureTest::device_ = nullptr;
bool ArtPictureTest::written_ = false;

struct PictureSize {
    std::string name;
    unsigned width;
    unsigned height;
};

// Each file MakeArtwork is expected to write, with the width and height the game's loaders must
// report.
std::vector<PictureSize> PicturesOfTheGame() {
    std::vector<PictureSize> pictures = {
        {"Card-Back.png", 256, 360}, {"DrumT.png", 256, 256},      {"DrumT_50p.png", 256, 256},  {"Sky-Back.jpg", 2048, 1024},
        {"Mount-1.png", 1024, 256},  {"Mount-2.png", 1024, 256},   {"Mount-3.png", 1024, 256},   {"Mount-4.png", 1024, 256},
        {"fire.png", 128, 128},      {"fire_yellow.png", 128, 128}, {"smoke.png", 128, 128},     {"star_red.png", 64, 64},
        {"star_green.png", 64, 64},  {"star_purple.png", 64, 64},  {"star_blue.png", 64, 64},    {"star_yellow.png", 64, 64},
        {"loading.jpg", 800, 600},   {"rules.tga", ScreenPainter::kRulesWidth, ScreenPainter::kRulesHeight},      {"TexPack.tga", 512, 256},    {"Ground.jpg", 512, 512},
        {"Tent.png", 512, 512},      {"Totem.png", 256, 1024},     {"Stone.png", 256, 256},      {"Wood.png", 256, 256},
        {"DrumInfo.png", 256, 256},  {"DrumMenu.png", 256, 256},   {"DrumSkin.png", 256, 256},   {"DrumSide.png", 512, 128},
    };
    // 52 card faces named by FaceName, each the same 256 by 360 as the card back.
    for (int value = 0; value < 52; ++value) pictures.push_back({CardPainter::FaceName(value), 256, 360});
    return pictures;
}

TEST_F(ArtPictureTest, EveryPictureDecodesAtItsSize) {
    for (const PictureSize& picture : PicturesOfTheGame()) {
        SCOPED_TRACE(picture.name);
        // Each decoded image is dropped before the next, and ASSERT_NE ends the loop at the first
        // file that fails to decode.
        irr::video::IImage* image = Decode(picture.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getDimension().Width, picture.width);
        EXPECT_EQ(image->getDimension().Height, picture.height);
        image->drop();
    }
}

// The decoded file against the drawing it was made from, at points spread over the picture.
void ExpectSamePixels(irr::video::IImage& decoded, const Picture& drawn, int tolerance, bool withAlpha) {
    // Fractions of the picture near corners, edges and middle, so a flipped or mirrored file
    // cannot pass.
    for (const auto& [fx, fy] : {std::pair{0.02, 0.02}, {0.5, 0.08}, {0.3, 0.5}, {0.9, 0.3}, {0.5, 0.9}, {0.98, 0.98}, {0.1, 0.8}}) {
        // Scaled to the last pixel index, for example 0.98 on a 512-wide picture gives 0.98 × 511
        // = 500.78, so x = 500.
        const int x = static_cast<int>(fx * (drawn.Width() - 1));
        const int y = static_cast<int>(fy * (drawn.Height() - 1));
        // The drawing's pixels are packed as alpha, red, green, blue from the high byte down, as
        // the shifts below unpack them.
        const uint32_t expected = drawn.Pixel(x, y);
        const irr::video::SColor got = decoded.getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y));
        SCOPED_TRACE(testing::Message() << x << "," << y << " expected " << std::hex << expected << " got " << got.color);
        if (withAlpha) {
            EXPECT_EQ(got.getAlpha(), expected >> 24);
        }
        // With withAlpha set, fully transparent points check only alpha, since their colour
        // channels carry nothing visible.
        if (withAlpha && (expected >> 24) == 0) continue;  // no colour under full transparency
        // The tolerance is 1 for the Targa files and 24 for the lossy JPEG, per channel.
        EXPECT_NEAR(static_cast<int>(got.getRed()), static_cast<int>((expected >> 16) & 0xFF), tolerance);
        EXPECT_NEAR(static_cast<int>(got.getGreen()), static_cast<int>((expected >> 8) & 0xFF), tolerance);
        EXPECT_NEAR(static_cast<int>(got.getBlue()), static_cast<int>(expected & 0xFF), tolerance);
    }
}

TEST_F(ArtPictureTest, TargaAndJpegFilesKeepTheDrawingsOrientationAndColours) {
    // drawn is a unique_ptr, so cases cannot be copied and the loop takes them by const reference.
    struct Case {
        const char* name;
        std::unique_ptr<Picture> drawn;
        int tolerance;
        bool withAlpha;
    };
    Case cases[] = {
        {"rules.tga", ScreenPainter::Rules(), 1, true},
        {"TexPack.tga", TicketPackPainter::PackPicture(), 1, true},
        {"loading.jpg", ScreenPainter::Loading(), 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        irr::video::IImage* image = Decode(c.name);
        ASSERT_NE(image, nullptr);
        ExpectSamePixels(*image, *c.drawn, c.tolerance, c.withAlpha);
        image->drop();
    }
}

TEST_F(ArtPictureTest, RulesPictureHasTransparentCornersAndAnOpaqueMiddle) {
    irr::video::IImage* rules = Decode("rules.tga");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->getPixel(0, 0).getAlpha(), 0u);
    EXPECT_EQ(rules->getPixel(ScreenPainter::kRulesWidth - 1, ScreenPainter::kRulesHeight - 1).getAlpha(), 0u);
    // Half the rules size lands in the opaque middle, while both far corners must be fully
    // transparent.
    EXPECT_EQ(rules->getPixel(ScreenPainter::kRulesWidth / 2, ScreenPainter::kRulesHeight / 2).getAlpha(), 255u);
    rules->drop();
}

TEST_F(ArtPictureTest, EveryCardFaceIsDifferent) {
    std::set<std::vector<uint32_t>> faces;
    // The set drops identical pixel vectors, so a size of 52 means no two faces match.
    for (int value = 0; value < CardPainter::kValues; ++value) faces.insert(CardPainter::Face(value)->Pixels());
    EXPECT_EQ(faces.size(), 52u);
    EXPECT_NE(CardPainter::Face(0)->Pixels(), CardPainter::Face(51)->Pixels());
    // The first face must also differ from the card back.
    EXPECT_NE(CardPainter::Face(0)->Pixels(), CardPainter::Back()->Pixels());
}

// The ink of a face's rank corner: pixels far from the paper's colour.
struct CornerInk {
    // Each face yields 112 × 118 = 13216 entries, the same layout for every value, so Difference
    // can compare them index by index.
    std::vector<bool> mask;  // over the corner, row after row
    int ink = 0;             // inked pixels
    int red = 0;             // inked pixels that are clearly red
};

CornerInk RankCorner(int value) {
    constexpr int kRight = 124, kBottom = 130;  // the rank letters' corner of the picture
    const std::unique_ptr<Picture> face = CardPainter::Face(value);
    // The paper colour is read from the top middle, above the corner region and its ink.
    const uint32_t paper = face->Pixel(CardPainter::kWidth / 2, 14);
    CornerInk corner;
    for (int y = 12; y < kBottom; ++y) {
        for (int x = 12; x < kRight; ++x) {
            const uint32_t p = face->Pixel(x, y);
            int distance = 0;
            // Sums the absolute difference of blue, green and red; against white paper, a pixel of
            // 200, 40, 40 gives 55 + 215 + 215 = 485, which counts as ink.
            for (int shift : {0, 8, 16}) distance += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((paper >> shift) & 0xFF));
            const bool inked = distance > 200;
            corner.mask.push_back(inked);
            corner.ink += inked ? 1 : 0;
            // That pixel also counts as red, because its red 200 exceeds green 40 by more than 80.
            corner.red += inked && ((p >> 16) & 0xFF) > ((p >> 8) & 0xFF) + 80 ? 1 : 0;
        }
    }
    return corner;
}

// The share of the inked pixels of either corner that only one of them inks.
double Difference(const CornerInk& a, const CornerInk& b) {
    int either = 0, one = 0;
    for (size_t i = 0; i < a.mask.size(); ++i) {
        either += a.mask[i] || b.mask[i] ? 1 : 0;
        one += a.mask[i] != b.mask[i] ? 1 : 0;
    }
    // For example, 5 pixels inked by only one corner out of 100 inked by either give 0.05; two
    // blank corners give 0.
    return either == 0 ? 0 : static_cast<double>(one) / either;
}

TEST_F(ArtPictureTest, FacesShowRankValueModThirteenInTheSuitsColour) {
    std::vector<CornerInk> corners;
    for (int value = 0; value < CardPainter::kValues; ++value) corners.push_back(RankCorner(value));
    for (int value = 0; value < CardPainter::kValues; ++value) {
        SCOPED_TRACE(value);
        // Values 0 to 12 are suit 0, 13 to 25 suit 1, and so on.
        const int suit = value / 13;
        ASSERT_GT(corners[static_cast<size_t>(value)].ink, 200);
        // diamonds and hearts (suits 1 and 2) are red, clubs and spades dark
        const bool red = corners[static_cast<size_t>(value)].red * 2 > corners[static_cast<size_t>(value)].ink;
        EXPECT_EQ(red, suit == 1 || suit == 2);
        // the same rank letters as in the first suit, and other letters than the next rank's
        EXPECT_LT(Difference(corners[static_cast<size_t>(value)], corners[static_cast<size_t>(value % 13)]), 0.1);
        // The next rank wraps within the suit: value 25 compares against 13 + 0 = 13, the suit's
        // first card.
        EXPECT_GT(Difference(corners[static_cast<size_t>(value)], corners[static_cast<size_t>(suit * 13 + (value + 1) % 13)]), 0.2);
    }
    // File names count from 1 while values count from 0.
    EXPECT_EQ(CardPainter::FaceName(0), "Card-1.png");
    EXPECT_EQ(CardPainter::FaceName(51), "Card-52.png");
}

TEST_F(ArtPictureTest, PackLinesParseToTheirMembersRectangles) {
    const std::string text = tavn::test::ReadText(Path(TicketPackPainter::kPackFile));
    ASSERT_FALSE(text.empty());
    const std::string archive = "data.fsp";
    for (const PackMember& member : TicketPackPainter::kMembers) {
        SCOPED_TRACE(member.name);
        // With an archive name given, the found picture is named inside that archive, as the
        // expected "data.fsp::TexPack.tga" shows.
        const std::optional<tavn::TexturePackEntry> entry = tavn::CImageLoader::FindPackLine(text, member.name, &archive);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->picture, "data.fsp::TexPack.tga");
        EXPECT_EQ(entry->left, member.left);
        EXPECT_EQ(entry->top, member.top);
        EXPECT_EQ(entry->right, member.right);
        EXPECT_EQ(entry->bottom, member.bottom);
        EXPECT_FALSE(entry->rotated);
        EXPECT_LE(entry->right, TicketPackPainter::kWidth);
        EXPECT_LE(entry->bottom, TicketPackPainter::kHeight);
    }
    // A name that is not a pack member gives no entry.
    EXPECT_FALSE(tavn::CImageLoader::FindPackLine(text, "Token_4.tga", nullptr).has_value());
}

TEST_F(ArtPictureTest, TwoRunsWriteTheSameBytes) {
    tavn::test::TestFolder again;
    ASSERT_TRUE(MakeArtwork(again.Path()));
    int files = 0;
    // Each file of the first run is compared with the same name from the second run.
    for (const auto& entry : std::filesystem::directory_iterator(folder_->Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(tavn::test::ReadBytes(Path(name)), tavn::test::ReadBytes(again.File(name))) << name;
        ++files;
    }
    // Equal counts mean the second run wrote no files beyond those already compared.
    EXPECT_EQ(files, static_cast<int>(std::distance(std::filesystem::directory_iterator(again.Path()), {})));
}

}  // namespace
}  // namespace wyndale::mediakit
