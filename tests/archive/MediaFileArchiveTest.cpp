// Irrlicht's file system with the media archive attached (on the null driver, no display): images
// and meshes load from archive members by name, loose files win, and unknown names stay unknown.
#include "MediaArchives.h"

#include "archive/MediaFileArchive.h"
#include "core/IrrlichtApi.h"
#include "support/TestFolder.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>

namespace tavn {
namespace {

// The password of both test archives and of the selection.
const std::string kPassword = "secret";

// A 24-bit BMP of the given size, every pixel the colour (blue, green, red).
std::vector<uint8_t> Bitmap(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
    // BMP rows are padded to a multiple of four bytes. Width 4 gives 12 bytes; width 3 gives 9,
    // rounded up to 12.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * height);
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    out.push_back('B');
    out.push_back('M');
    // A 14-byte file header plus a 40-byte info header put the pixels at offset 54. All fields are
    // little-endian.
    put32(54 + pixelBytes);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<uint32_t>(width));
    // A positive height stores rows bottom-up; with one colour throughout, the order makes no
    // difference.
    put32(static_cast<uint32_t>(height));
    put16(1);
    put16(24);
    put32(0);
    put32(pixelBytes);
    // 2835 pixels per metre in both directions, about 72 dpi.
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            out.push_back(blue);
            out.push_back(green);
            out.push_back(red);
        }
        // Zero bytes fill each row up to its padded length.
        out.resize(out.size() + static_cast<size_t>(rowBytes - width * 3), 0);
    }
    return out;
}

// A one-face OBJ mesh: three vertices and one triangle over them.
const char kTriangle[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

class MediaFileArchiveTest : public ::testing::Test {
protected:
    // data.fsp has encrypted headers, so even its member names need the password. data5.fsp
    // encrypts only its data and is reached by its "archive::member" name.
    void SetUp() override {
        selection.SetArchiveName("data.fsp");
        selection.SetPassword(kPassword);
        ASSERT_TRUE(test::MakeRar(folder.File("data.fsp"),
                                  {{"Card-1.bmp", Bitmap(4, 2, 0, 0, 255)}, {"triangle.obj", test::Bytes(kTriangle)}},
                                  kPassword, true));
        ASSERT_TRUE(test::MakeRar(folder.File("data5.fsp"), {{"Deck.bmp", Bitmap(3, 5, 0, 255, 0)}}, kPassword));
        // The null driver loads images and meshes without opening a window.
        device = irr::createDevice(irr::video::EDT_NULL);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(AttachMediaFiles(*device->getFileSystem(), selection));
    }
    void TearDown() override {
        if (device) device->drop();
    }

    // Size and first pixel of the image loaded by name; (0, 0, 0) when it did not load.
    std::tuple<int, int, irr::u32> Image(const char* name) {
        irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(name);
        if (!image) return {0, 0, 0};
        const auto size = image->getDimension();
        // Alpha is masked off. The colour is ARGB, so a pure red BMP reads 0xFF0000.
        const irr::u32 colour = image->getPixel(0, 0).color & 0x00FFFFFF;
        image->drop();
        return {static_cast<int>(size.Width), static_cast<int>(size.Height), colour};
    }

    test::TestFolder folder;
    ArchiveSelection selection;
    irr::IrrlichtDevice* device = nullptr;
};

TEST_F(MediaFileArchiveTest, ImagesLoadFromMembersAndLooseFilesWin) {
    EXPECT_EQ(Image("Card-1.bmp"), std::make_tuple(4, 2, 0xFF0000u));
    EXPECT_EQ(Image("data5.fsp::Deck.bmp"), std::make_tuple(3, 5, 0x00FF00u));
    // A loose Card-1.bmp of one blue pixel, written after attaching, makes the same name load from
    // disk instead.
    test::WriteBytes(folder.File("Card-1.bmp"), Bitmap(1, 1, 255, 0, 0));
    EXPECT_EQ(Image("Card-1.bmp"), std::make_tuple(1, 1, 0x0000FFu));
    EXPECT_EQ(Image("Card-9.bmp"), std::make_tuple(0, 0, 0u));
}

TEST_F(MediaFileArchiveTest, TexturesAndMeshesLoadByMemberName) {
    irr::video::ITexture* texture = device->getVideoDriver()->getTexture("Card-1.bmp");
    ASSERT_NE(texture, nullptr);
    irr::scene::IAnimatedMesh* mesh = device->getSceneManager()->getMesh("triangle.obj");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 3u);
}

TEST_F(MediaFileArchiveTest, FileListHoldsTheDefaultArchivesMembers) {
    irr::io::IFileSystem* files = device->getFileSystem();
    // The lower-case name still finds Card-1.bmp.
    EXPECT_TRUE(files->existFile("card-1.bmp"));
    EXPECT_TRUE(files->existFile("triangle.obj"));
    EXPECT_FALSE(files->existFile("Deck.bmp"));  // in data5.fsp, not the default archive
    irr::io::IReadFile* file = files->createAndOpenFile("triangle.obj");
    ASSERT_NE(file, nullptr);
    // sizeof counts the literal's terminating null, which the member does not hold.
    EXPECT_EQ(file->getSize(), static_cast<long>(sizeof kTriangle - 1));
    char head[3] = {};
    EXPECT_EQ(file->read(head, 2), 2);
    EXPECT_STREQ(head, "v ");
    // A relative seek of -1 from position 2 leaves the position at 1.
    EXPECT_TRUE(file->seek(-1, true));
    EXPECT_EQ(file->getPos(), 1);
    EXPECT_EQ(std::string(file->getFileName().c_str()), "triangle.obj");
    file->drop();
}

// The file list reads the selection at lookup time. Clearing the password after attaching hides
// the names of the encrypted-header archive, and restoring the password brings them back.
TEST_F(MediaFileArchiveTest, FileListFollowsAPasswordSetAfterAttaching) {
    irr::io::IFileSystem* files = device->getFileSystem();
    selection.SetPassword("");
    EXPECT_FALSE(files->existFile("triangle.obj")) << "encrypted names are unreadable without the password";
    selection.SetPassword(kPassword);
    EXPECT_TRUE(files->existFile("triangle.obj"));
}

}  // namespace
}  // namespace tavn
