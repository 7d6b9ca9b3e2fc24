// Scene nodes: rectangles from pictures and pack members, models from archive members, alpha,
// scale, visibility, touches, materials and mesh colours, and what a node does without a 3D
// device. The windowed cases are skipped when there is no display.
#include "archive/MediaArchives.h"
#include "archive/MediaFileArchive.h"
#include "render/CImageLoader.h"
#include "render/RigImages.h"
#include "scene/CNode3D.h"

#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace tavn {
namespace {

using test::DisplayGuard;
using test::EnvironmentRig;

// Rectangle sizes are pixel sizes divided by this width: a 400 px picture is 0.5 wide.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A model of three quads, one per material, textured "a.tga", "b.tga" and "drumt.tga".
constexpr const char* kModel =
    "mtllib three.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "usemtl first\nf 1/1 2/2 3/3\nusemtl second\nf 1/1 3/3 4/4\nusemtl drum\nf 2/2 3/3 4/4\n";
constexpr const char* kMaterials =
    "newmtl first\nmap_Kd a.tga\nnewmtl second\nmap_Kd b.tga\nnewmtl drum\nmap_Kd drumt.tga\n";

// Each windowed test gets a fresh window, device and archive, and every node it makes shares the
// same image context.
class CNode3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves rig null, which is why TearDown checks it.
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
        rig = std::make_unique<EnvironmentRig>();
        // Gives a pixel function that ignores the coordinates and returns one colour everywhere.
        auto plain = [](uint32_t colour) { return [colour](int, int) { return colour; }; };
        // The wide picture's top-left quarter is red, the rest green.
        const test::NamedBytes members = {
            {"wide.tga", test::Targa(400, 100, [](int x, int y) { return x < 200 && y < 50 ? 0xFFFF0000u : 0xFF00FF00u; })},
            {"pack.tga", test::Targa(256, 128, plain(0xFF0000FF))},
            {"pack.tid", test::Bytes("upright pack.tga,10,20,60,100,0,0,0,0,0\r\nturned pack.tga,10,20,60,100,0,0,0,0,1\r\n")},
            {"a.tga", test::Targa(4, 4, plain(0xFF808080))},
            {"b.tga", test::Targa(4, 4, plain(0xFF808080))},
            {"drumt.tga", test::Targa(4, 4, plain(0xFF808080))},
            {"three.obj", test::Bytes(kModel)},
            {"three.mtl", test::Bytes(kMaterials)}};
        // Every member goes into one password-protected archive written into the rig's folder. The
        // name and password set next must match it for AttachMediaFiles to read it.
        ASSERT_TRUE(test::MakeRar(rig->folder.File("data.fsp"), members, "pw"));
        archive.SetArchiveName("data.fsp");
        archive.SetPassword("pw");
        // The device is opened first, because the archive is attached to the file system that this
        // device owns.
        ASSERT_TRUE(rig->OpenDevice(9, kWidth, kHeight));
        ASSERT_TRUE(AttachMediaFiles(*rig->environment.Device().Device()->getFileSystem(), archive));
        // Nodes look up pictures and models through this context, using the loader and archive
        // selection above.
        context = RigImages(*rig, &loader, &archive);
    }

    void TearDown() override {
        if (rig) rig->environment.TeardownEnvironment();
    }

    // The rectangle is placed at z 100 unless a position is given, and the helper expects
    // CreateRectangle to report success.
    std::unique_ptr<CNode3D> Rectangle(const char* texture, irr::core::vector3df position = {0, 0, 100}) {
        auto node = std::make_unique<CNode3D>(context);
        RectangleRecord record;
        record.textureName = texture;
        record.position = position;
        EXPECT_TRUE(node->CreateRectangle(record));
        return node;
    }

    std::unique_ptr<DisplayGuard> guard;
    std::unique_ptr<EnvironmentRig> rig;
    CImageLoader loader;
    ArchiveSelection archive;
    ImageContext context;
};

TEST(CNode3DWithoutDeviceTest, StoresValuesAndAnswersZero) {
    CNode3D node(ImageContext{});
    // Without a device, CreateRectangle still reports success, but Rectangle fails on a real
    // picture.
    EXPECT_TRUE(node.CreateRectangle({}));
    EXPECT_FALSE(node.Rectangle("wide.tga"));
    // LoadModel only records the name here, and an empty name is refused.
    EXPECT_TRUE(node.LoadModel("three.obj"));
    EXPECT_EQ(node.Name(), "three.obj");
    EXPECT_FALSE(node.LoadModel(""));
    EXPECT_EQ(node.GetPosition(), irr::core::vector3df());
    EXPECT_EQ(node.GetWidth(), 0.0f);
    // Every query answers zero, false or -1, yet SetAlpha and SetScale still store their values.
    EXPECT_FALSE(node.IsVisible());
    EXPECT_FALSE(node.HitTest(400, 300));
    EXPECT_EQ(node.FindMaterial("a.tga", 0), -1);
    node.SetAlpha(0.25f);
    EXPECT_EQ(node.Alpha(), 0.25f);
    node.SetScale(2, 3, 4);
    EXPECT_EQ(node.Scale(), irr::core::vector3df(2, 3, 4));
}

TEST_F(CNode3DTest, RectangleFromAPictureMeasuresInScreenWidths) {
    const auto node = Rectangle("wide.tga");
    ASSERT_NE(node->Quad(), nullptr);
    EXPECT_EQ(node->Kind(), kRectangleNode);
    EXPECT_EQ(node->TextureSize(), irr::core::dimension2du(400, 100));
    // 400 x 100 px divided by the 800 px width gives 0.5 x 0.125. The height is divided by the
    // width too, not by 600.
    EXPECT_EQ(node->RectangleSize(), irr::core::dimension2df(0.5f, 0.125f));
    EXPECT_EQ(node->Quad()->Size(), irr::core::dimension2df(0.5f, 0.125f));
    // A plain picture gets a texture of its own, while pack members share theirs.
    EXPECT_FALSE(node->TextureShared());
    EXPECT_EQ(node->Name(), "CNode3D::Rectangle( wide.tga )");
    // The node stays in the environment's node table until Release.
    EXPECT_TRUE(rig->environment.Tables().Nodes().Contains(node.get()));
    // A scale of 2 doubles the quad to 1.0 x 0.25.
    node->SetUniformScale(2);
    EXPECT_EQ(node->Quad()->Size(), irr::core::dimension2df(1.0f, 0.25f));
    EXPECT_FLOAT_EQ(node->GetWidth(), 1.0f);
    EXPECT_EQ(node->GetPosition(), irr::core::vector3df(0, 0, 100));
    EXPECT_EQ(node->SceneNode()->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(node->SceneNode()->getMaterial(0).Lighting);
    // Release takes the node out of the table and drops its scene node, but the unique_ptr still
    // owns the object.
    node->Release();
    EXPECT_FALSE(rig->environment.Tables().Nodes().Contains(node.get()));
    EXPECT_EQ(node->SceneNode(), nullptr);
}

TEST_F(CNode3DTest, PackMembersMapTheirPartOfThePackPicture) {
    struct Case {
        const char* member;
        irr::core::dimension2df size;
        int topLeftCorner;  // the corner holding the member's top-left texel
    };
    // The upright member covers pack.tga from (10, 20) to (60, 100), which is 50 x 80 px, so its
    // rectangle is 50/800 by 80/800. The turned member has 1 in its last field, so its rectangle
    // swaps to 80/800 by 50/800 and its top-left texel moves from corner 2 to corner 3.
    for (const Case& packed : {Case{"pack.tid>>upright", {50.0f / 800, 80.0f / 800}, 2}, Case{"pack.tid>>turned", {80.0f / 800, 50.0f / 800}, 3}}) {
        SCOPED_TRACE(packed.member);
        const auto node = Rectangle(packed.member);
        EXPECT_TRUE(node->TextureShared());
        EXPECT_EQ(node->TextureSize(), irr::core::dimension2du(50, 80));
        EXPECT_EQ(node->RectangleSize(), packed.size);
        // Texture coordinates are pixels divided by the 256 x 128 pack, and the corner two places
        // on holds the opposite corner, (60, 100).
        EXPECT_EQ(node->Quad()->TextureCoordinates(packed.topLeftCorner), irr::core::vector2df(10.0f / 256, 20.0f / 128));
        EXPECT_EQ(node->Quad()->TextureCoordinates(packed.topLeftCorner + 2), irr::core::vector2df(60.0f / 256, 100.0f / 128));
    }
    // CreateRectangle still reports success for a name missing from the pack index, while
    // Rectangle with that name returns false.
    const auto missing = Rectangle("pack.tid>>absent");
    EXPECT_FALSE(missing->Rectangle("pack.tid>>absent"));
}

TEST_F(CNode3DTest, DrawnQuadShowsThePictureUprightAndFadesWithAlpha) {
    // At z 0.6 the quad sits near the camera, so it covers the middle of the screen.
    const auto node = Rectangle("wide.tga", {0, 0, 0.6f});
    node->SetAlpha(1);
    rig->environment.BeginFrame();
    rig->environment.EndFrame();
    const FrameImage frame = rig->environment.Device().CaptureFrame();
    // The quad covers the middle of the screen; its top-left quarter is red.
    EXPECT_TRUE(test::ColourNear(frame.At(400 - 100, 300 - 20), 0xFF0000u, 8)) << std::hex << frame.At(300, 280);
    EXPECT_TRUE(test::ColourNear(frame.At(400 + 100, 300 - 20), 0x00FF00u, 8));
    EXPECT_TRUE(test::ColourNear(frame.At(400 - 100, 300 + 20), 0x00FF00u, 8));

    struct Case {
        float alpha;
        float stored;
        irr::u32 byte;
    };
    // SetAlpha clamps to the range 0 to 1, so -0.5 is stored as 0 and 1.7 as 1. 0.5 times 255 is
    // 127.5, which becomes the byte 127, and both vertex colours carry it.
    for (const Case& faded : {Case{-0.5f, 0, 0}, Case{1.7f, 1, 255}, Case{0.5f, 0.5f, 127}}) {
        node->SetAlpha(faded.alpha);
        EXPECT_EQ(node->Alpha(), faded.stored);
        EXPECT_EQ(node->Quad()->TopColour().getAlpha(), faded.byte);
        EXPECT_EQ(node->Quad()->BottomColour().getAlpha(), faded.byte);
    }
}

TEST_F(CNode3DTest, TouchesHitTheProjectedBoundingBox) {
    const auto node = Rectangle("wide.tga", {0, 0, 0.6f});
    // The screen centre falls inside the quad's projected box, and (10, 10) falls outside it.
    EXPECT_TRUE(node->HitTest(400, 300));
    EXPECT_FALSE(node->HitTest(10, 10));
    EXPECT_TRUE(node->SetVisible(false));
    EXPECT_FALSE(node->SetVisible(false)) << "hiding twice reports the hidden state";
    node->Release();
    // A released node has no scene node, so nothing hits it.
    EXPECT_FALSE(node->HitTest(400, 300));
}

TEST_F(CNode3DTest, ModelsLoadFromArchiveMembersWithTheirTextures) {
    CNode3D node(context);
    // A model missing from the archive fails and leaves no scene node.
    EXPECT_FALSE(node.LoadModel("absent.obj"));
    EXPECT_EQ(node.SceneNode(), nullptr);
    ASSERT_TRUE(node.LoadModel("three.obj"));
    EXPECT_EQ(node.Name(), "three.obj");
    EXPECT_EQ(node.Kind(), kModelNode);
    // There is one material for each usemtl in the model.
    ASSERT_EQ(node.SceneNode()->getMaterialCount(), 3u);
    EXPECT_GT(node.GetWidth(), 0.9f);
    EXPECT_EQ(node.FindMaterial("DRUMT.TGA", 0), 2) << "letter case is not compared";
    EXPECT_EQ(node.FindMaterial("drumt.tga and more", 0), 2) << "only the texture name's length is compared";
    // The search starts at the given index, and 3 is past the last of the three materials.
    EXPECT_EQ(node.FindMaterial("drumt.tga", 3), -1);
    EXPECT_EQ(node.FindMaterial("other.tga", 0), -1);

    EXPECT_EQ(node.SetMaterialFlag(3, true), 3);
    EXPECT_TRUE(node.SceneNode()->getMaterial(1).Lighting);
    EXPECT_EQ(node.SetMaterialTexture(4, nullptr), 0);
    const irr::video::SColor red(255, 255, 0, 0);
    // Colours go only to materials whose texture matches "drumt", here material 2.
    EXPECT_TRUE(node.SetMaterialColours(false, "drumt", std::nullopt, red, std::nullopt, std::nullopt));
    EXPECT_EQ(node.SceneNode()->getMaterial(2).EmissiveColor, red);
    EXPECT_NE(node.SceneNode()->getMaterial(0).EmissiveColor, red);
    // When no material matches, the call returns false.
    EXPECT_FALSE(node.SetMaterialColours(false, "nothing", std::nullopt, red, std::nullopt, std::nullopt));

    irr::scene::IMesh* mesh = node.Mesh()->getMesh(0);
    const irr::video::SColor grey(255, 90, 90, 90);
    // The mesh colour goes onto every buffer except the one whose texture matches "drumt". The
    // loop checks this through each buffer's first vertex.
    EXPECT_TRUE(CNode3D::SetMeshColour(mesh, grey, "drumt"));
    for (irr::u32 index = 0; index < mesh->getMeshBufferCount(); ++index) {
        const bool drum = index == 2;
        const auto* vertex = static_cast<const irr::video::S3DVertex*>(mesh->getMeshBuffer(index)->getVertices());
        EXPECT_EQ(vertex->Color == grey, !drum) << index;
    }
}

}  // namespace
}  // namespace tavn
