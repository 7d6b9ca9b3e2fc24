// The media library on a 3D device: pictures, scene nodes of meshes, camera-facing rectangles and
// bitmap fonts made from archive members, failed loads as items without objects, the same items
// from the loader thread, and mesh colours. Skipped when there is no display.
#include "archive/MediaArchives.h"
#include "archive/MediaFileArchive.h"
#include "media/CMediaLibrary.h"
#include "render/CAudio.h"
#include "render/CImage2D.h"
#include "render/CImageLoader.h"
#include "render/CText2D.h"
#include "render/FontLibrary.h"
#include "render/RigImages.h"
#include "scene/CNode3D.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavn {
namespace {

using test::DisplayGuard;
using test::EnvironmentRig;

// Forty copies each of a picture and a model are put ahead of kTable in the background test, so
// the loader thread has 80 more items to work through while frames are drawn.
constexpr int kManyCopies = 40;
// Opaque white marks glyph pixels in font.tga, and kKeyedOut marks the rest, so each glyph's width
// comes from how far its white run reaches.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kKeyedOut = 0x00FF00FF;  // transparent magenta

// One triangle with three texture coordinates whose material file, one.mtl below, maps pic.tga as
// the diffuse picture.
constexpr const char* kModel =
    "mtllib one.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nusemtl only\nf 1/1 2/2 3/3\n";

// Every kind the device's thread makes, with failures among them.
const std::vector<MediaEntry> kTable = {
    {"Picture", "pic.tga", 2, {}},
    {"Blank", ".image", 1, {}},
    {"Gone", "missing.tga", 1, {}},
    {"Model", "one.obj", 1, {"Scene"}},
    {"Empty", ".model", 1, {"Scene"}},
    {"Broken", "missing.obj", 1, {}},
    {"Flat", "PIC.TGA.Rectangle3D", 1, {}},
    {"Digits", "font.tga::AB.bitmaptext2d", 1, {}},
    {nullptr, nullptr, 0, {}},
};

class MediaLibraryWindowedTest : public ::testing::Test {
protected:
    // The archive must be written and selected before the device's file system gets it, and the
    // devices bundle must be filled before the library is built from it.
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and leaves rig null, which is why TearDown checks it.
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
        rig = std::make_unique<EnvironmentRig>();
        // Glyph "A" is 3 columns wide, "B" 5, in cells of 4 rows.
        const auto glyphs = [](int x, int y) { return x < (y < 4 ? 3 : 5) ? kWhite : kKeyedOut; };
        // pic.tga is 8 by 4 in one colour, and font.tga is 8 by 8: rows 0 to 3 are white in
        // columns 0 to 2, and rows 4 to 7 in columns 0 to 4.
        const test::NamedBytes members = {
            {"pic.tga", test::Targa(8, 4, [](int, int) { return 0xFF2040C0u; })},
            {"font.tga", test::Targa(8, 8, glyphs)},
            {"one.obj", test::Bytes(kModel)},
            {"one.mtl", test::Bytes("newmtl only\nmap_Kd pic.tga\n")}};
        // The password given here must match the one set on the selection below, or no member can
        // be read.
        ASSERT_TRUE(test::MakeRar(rig->folder.File("data.fsp"), members, "pw"));
        archive.SetArchiveName("data.fsp");
        archive.SetPassword("pw");
        ASSERT_TRUE(rig->OpenDevice(9));
        // Mounts the archive on the device's file system so its loaders find pic.tga, one.obj and
        // one.mtl by member name.
        ASSERT_TRUE(AttachMediaFiles(*rig->environment.Device().Device()->getFileSystem(), archive));
        audio = std::make_unique<CAudio>(rig->services, archive);
        // The library keeps these pointers, so loader, archive, fonts and audio are fixture
        // members that outlive it.
        devices = MediaDevices{
            RigImages(*rig, &loader, &archive),
            &fonts, audio.get()};
        library = std::make_unique<CMediaLibrary>(rig->services, devices);
    }

    void TearDown() override {
        // The library goes first, so that it is gone before the environment it was built on is
        // torn down.
        library.reset();
        if (rig) rig->environment.TeardownEnvironment();
    }

    // Checks every item of kTable as the library holds it.
    void ExpectTheTableLoaded() {
        // Picture has a count of 2 in kTable, so copies 0 and 1 must both exist.
        for (int copy : {0, 1}) {
            const CImage2D* picture = library->FindMedia<CImage2D>("Picture", copy);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->Width(), 8);
            EXPECT_FALSE(picture->visible);  // items start hidden
        }
        ASSERT_NE(library->FindMedia<CImage2D>("Blank", 0), nullptr);
        EXPECT_FALSE(library->FindMedia<CImage2D>("Blank", 0)->visible);
        // A missing file still gives an item of its kind, only without an object.
        EXPECT_EQ(library->FindItem("Gone", 0)->Kind(), MediaKind::Image);
        EXPECT_FALSE(library->FindItem("Gone", 0)->HasObject());

        const CNode3D* model = library->FindMedia<CNode3D>("Model", 0);
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->SceneNode(), nullptr);
        EXPECT_FALSE(model->IsVisible());
        const CNode3D* empty = library->FindMedia<CNode3D>("Empty", 0);
        ASSERT_NE(empty, nullptr);
        // An empty ".model" name gives a node with no scene node, unlike Broken, which gives no
        // object at all.
        EXPECT_EQ(empty->SceneNode(), nullptr);  // filled by code later
        EXPECT_EQ(library->FindItem("Broken", 0)->Kind(), MediaKind::Model);
        EXPECT_FALSE(library->FindItem("Broken", 0)->HasObject());

        EXPECT_EQ(library->FindItem("Flat", 0)->Kind(), MediaKind::Rectangle);
        // Its entry is written "PIC.TGA", yet it gets the 8 by 4 texture and the name pic.tga, so
        // the lookup ignores case.
        const CNode3D* flat = library->FindMedia<CNode3D>("Flat", 0);
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(flat->Kind(), kRectangleNode);
        EXPECT_EQ(flat->TextureSize(), irr::core::dimension2du(8, 4));
        EXPECT_EQ(flat->Name(), "CNode3D::Rectangle( pic.tga )");
        EXPECT_FALSE(flat->IsVisible());

        CText2D* digits = library->FindMedia<CText2D>("Digits", 0);
        ASSERT_NE(digits, nullptr);
        EXPECT_EQ(digits->FontKind(), CText2D::Kind::Bitmap);
        EXPECT_LT(digits->Measure("A").width, digits->Measure("B").width);  // glyphs cut from the picture

        std::vector<MediaItem*> scene;
        rig->services.Groups().ForEachInGroup("Scene", [&](MediaItem* item) { scene.push_back(item); });
        // Only Model and Empty list the "Scene" group; the exact vector checks their table order
        // and that Broken, which lists no group, is absent.
        EXPECT_EQ(scene, (std::vector<MediaItem*>{library->FindItem("Model", 0), library->FindItem("Empty", 0)}));
    }

    std::unique_ptr<DisplayGuard> guard;
    std::unique_ptr<EnvironmentRig> rig;
    CImageLoader loader;
    ArchiveSelection archive;
    FontLibrary fonts;
    std::unique_ptr<CAudio> audio;  // never created: no sounds here
    MediaDevices devices;
    std::unique_ptr<CMediaLibrary> library;
};

TEST_F(MediaLibraryWindowedTest, EveryKindFromTheArchive) {
    // 9 is the sum of kTable's counts, 2 + 1 × 7, failed loads included and the null end entry
    // excluded.
    EXPECT_EQ(library->LoadMedia(kTable, false), 9);
    ExpectTheTableLoaded();
}

TEST_F(MediaLibraryWindowedTest, TheLoaderThreadLeavesTheDevicesObjectsToTheMainThread) {
    // Many pictures and models load while the frames are drawn.
    std::vector<MediaEntry> table = {{"Many", "pic.tga", kManyCopies, {}}, {"Many", "one.obj", kManyCopies, {}}};
    // kTable's null entry comes last and ends the combined table.
    table.insert(table.end(), kTable.begin(), kTable.end());
    EXPECT_EQ(library->LoadMedia(table, true), CMediaLibrary::kLoadingInBackground);
    EXPECT_TRUE(library->IsLoading());
    // A loading screen: frames are drawn while the items come in.
    do {
        rig->environment.BeginFrame();
        rig->environment.EndFrame();
    } while (library->ContinueLoading());
    EXPECT_FALSE(library->IsLoading());
    ExpectTheTableLoaded();
}

TEST_F(MediaLibraryWindowedTest, MeshColourOnA3DDevice) {
    library->LoadMedia(kTable, false);
    irr::scene::IMesh* mesh = library->FindMedia<CNode3D>("Model", 0)->Mesh()->getMesh(0);
    const irr::video::SColor grey(255, 90, 90, 90);
    // "PIC" comes first so that "before" is the untouched colour; excluding it spares the mesh
    // textured with pic.tga, while "other" matches nothing and the grey is applied.
    for (const char* exclude : {"PIC", "other"}) {
        SCOPED_TRACE(exclude);
        const irr::video::SColor before = static_cast<const irr::video::S3DVertex*>(mesh->getMeshBuffer(0)->getVertices())->Color;
        EXPECT_TRUE(library->SetMeshColour(mesh, grey, exclude));
        const irr::video::SColor after = static_cast<const irr::video::S3DVertex*>(mesh->getMeshBuffer(0)->getVertices())->Color;
        EXPECT_EQ(after, std::string(exclude) == "PIC" ? before : grey);
    }
}

}  // namespace
}  // namespace tavn
