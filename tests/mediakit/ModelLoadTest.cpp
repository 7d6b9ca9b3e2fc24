// The kit's models as the 3D library loads them: every model gives back the triangles it was
// built from with its pictures found, axes and winding come through the file's conversion (a card
// faces the viewer, a keyboard drum lies head up), and the fallback backdrop loads as well.
#include "art/Artwork.h"
#include "core/IrrlichtApi.h"
#include "models/BackdropModel.h"
#include "models/PropModels.h"
#include "models/ThreeDsWriter.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wyndale::mediakit {
namespace {

// The artwork is written once per suite into a shared folder. Each test gets its own device with
// the null driver, which opens no window, and with logging off.
class ModelLoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new tavn::test::TestFolder;
        // The result is kept so that each test's SetUp fails plainly if writing the artwork
        // failed, rather than failing later on a missing mesh.
        written_ = MakeArtwork(folder_->Path());
    }

    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(written_);
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_NONE;
        // createDeviceEx returns null when no device can be made.
        device_ = irr::createDeviceEx(parameters);
        ASSERT_NE(device_, nullptr);
    }

    void TearDown() override {
        // The device can be null if SetUp's assertion stopped early. drop releases the reference
        // that createDeviceEx returned.
        if (device_ != nullptr) device_->drop();
    }

    // Returns frame 0 of the loaded mesh, or null when the file does not load.
    irr::scene::IMesh* Load(const std::string& name) {
        irr::scene::IAnimatedMesh* mesh = device_->getSceneManager()->getMesh(folder_->File(name).c_str());
        return mesh == nullptr ? nullptr : mesh->getMesh(0);
    }

    static tavn::test::TestFolder* folder_;
    static bool written_;
    irr::IrrlichtDevice* device_ = nullptr;
};

tavn::test::TestFolder* ModelLoadTest::folder_ = nullptr;
bool ModelLoadTest::written_ = false;

size_t Vertices(const irr::scene::IMesh& mesh) {
    size_t count = 0;
    // Sums the vertices over every mesh buffer, since the loader may split a model by material.
    for (irr::u32 i = 0; i < mesh.getMeshBufferCount(); ++i) count += mesh.getMeshBuffer(i)->getVertexCount();
    return count;
}

size_t Triangles(const irr::scene::IMesh& mesh) {
    size_t count = 0;
    // Each triangle takes three indices, so the index count divided by 3 gives the triangles per
    // buffer.
    for (irr::u32 i = 0; i < mesh.getMeshBufferCount(); ++i) count += mesh.getMeshBuffer(i)->getIndexCount() / 3;
    return count;
}

// The buffer whose material carries a texture of the name, or null.
const irr::scene::IMeshBuffer* BufferTextured(const irr::scene::IMesh& mesh, const std::string& picture) {
    for (irr::u32 i = 0; i < mesh.getMeshBufferCount(); ++i) {
        const irr::video::ITexture* texture = mesh.getMeshBuffer(i)->getMaterial().getTexture(0);
        if (texture == nullptr) continue;
        const std::string name = texture->getName().getPath().c_str();
        // This is a suffix match, so the folder in the texture's path does not matter. For
        // example, ".../Card-1.png" matches "Card-1.png".
        if (name.size() >= picture.size() && name.compare(name.size() - picture.size(), picture.size(), picture) == 0) {
            return mesh.getMeshBuffer(i);
        }
    }
    return nullptr;
}

// True when every triangle of the buffer is a front face for a viewer looking along +z: the 3D
// library's front faces turn their normal (b - a) x (c - a) towards the viewer.
bool FacesTheViewer(const irr::scene::IMeshBuffer& buffer) {
    // The buffer is read as standard S3DVertex corners with 16-bit indices.
    const auto* vertices = static_cast<const irr::video::S3DVertex*>(buffer.getVertices());
    const irr::u16* indices = buffer.getIndices();
    for (irr::u32 i = 0; i + 2 < buffer.getIndexCount(); i += 3) {
        const irr::core::vector3df a = vertices[indices[i]].Pos, b = vertices[indices[i + 1]].Pos, c = vertices[indices[i + 2]].Pos;
        // Worked example: a=(0,0,0), b=(0,1,0), c=(1,0,0) gives (0,1,0)x(1,0,0) = (0,0,-1). Z is
        // -1, so this triangle passes. A Z of 0, as from a degenerate triangle, counts as a
        // failure.
        if ((b - a).crossProduct(c - a).Z >= 0) return false;
    }
    // A buffer with no indices does not count as facing the viewer.
    return buffer.getIndexCount() > 0;
}

// Pairs a written file name with the mesh the same builder call makes in memory, which gives the
// counts the loaded file must reproduce.
struct ModelCase {
    const char* file;
    Mesh built;
};

TEST_F(ModelLoadTest, EveryModelLoadsWithItsTrianglesAndPictures) {
    const ModelCase cases[] = {
        {"Background.3DS", BackdropModel::Build()},
        {"card-1.3ds", PropModels::Card()},
        {"tomahawk.3DS", PropModels::Tomahawk()},
        {"Drum-Hiscore.3DS", PropModels::KeyDrum()},
        {"play-button.3DS", PropModels::MenuDrum(3.157f, "DrumT.png")},
        {"info-button.3DS", PropModels::MenuDrum(2.514f, "DrumInfo.png")},
        {"menu-button.3DS", PropModels::MenuDrum(2.778f, "DrumMenu.png")},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.file);
        const irr::scene::IMesh* mesh = Load(c.file);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(Triangles(*mesh), c.built.TriangleCount());
        EXPECT_EQ(Vertices(*mesh), 3 * c.built.TriangleCount());  // the loader gives every triangle its own corners
        // Every material that has a picture must find a buffer textured with it. Materials with no
        // picture are skipped.
        for (const MeshMaterial& material : c.built.Materials()) {
            if (!material.texture.empty()) {
                EXPECT_NE(BufferTextured(*mesh, material.texture), nullptr) << material.texture;
            }
        }
    }
}

TEST_F(ModelLoadTest, BackdropCarriesTheSkyAndHillPictures) {
    const irr::scene::IMesh* mesh = Load("Background.3DS");
    ASSERT_NE(mesh, nullptr);
    for (const char* picture : {"Sky-Back.jpg", "Mount-1.png", "Mount-2.png", "Mount-3.png", "Mount-4.png"}) {
        EXPECT_NE(BufferTextured(*mesh, picture), nullptr) << picture;
    }
}

TEST_F(ModelLoadTest, CardFaceLooksAtTheViewerUpright) {
    const irr::scene::IMesh* mesh = Load("card-1.3ds");
    ASSERT_NE(mesh, nullptr);
    const irr::scene::IMeshBuffer* face = BufferTextured(*mesh, "Card-1.png");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(FacesTheViewer(*face));
    const auto* vertices = static_cast<const irr::video::S3DVertex*>(face->getVertices());
    // The viewer looks along +z, so a negative Z puts the face between the viewer and the rest of
    // the card.
    EXPECT_LT(vertices[0].Pos.Z, 0) << "the face lies on the viewer's side of the card";
    // the picture's top (v = 0) is the card's top (largest y), its left the card's left
    irr::u32 top = 0, left = 0;
    // Finds the highest and the leftmost corners. On a tie, the first corner found is kept.
    for (irr::u32 i = 0; i < face->getVertexCount(); ++i) {
        if (vertices[i].Pos.Y > vertices[top].Pos.Y) top = i;
        if (vertices[i].Pos.X < vertices[left].Pos.X) left = i;
    }
    EXPECT_NEAR(vertices[top].TCoords.Y, 0, 0.01);
    EXPECT_NEAR(vertices[left].TCoords.X, 0, 0.01);
    const irr::core::aabbox3df box = mesh->getBoundingBox();
    // The loaded card must keep the builder's width and height to within 0.01.
    EXPECT_NEAR(box.getExtent().X, PropModels::kCardWidth, 0.01);
    EXPECT_NEAR(box.getExtent().Y, PropModels::kCardHeight, 0.01);
}

TEST_F(ModelLoadTest, KeyboardDrumLiesWithItsHeadUp) {
    const irr::scene::IMesh* mesh = Load("Drum-Hiscore.3DS");
    ASSERT_NE(mesh, nullptr);
    const irr::core::aabbox3df box = mesh->getBoundingBox();
    // The x and z spans each equal the diameter and the y span is under one radius, so the drum is
    // a flat disc lying in the x-z plane with its axis along y.
    EXPECT_NEAR(box.getExtent().X, 2 * PropModels::kKeyDrumRadius, 0.05);
    EXPECT_NEAR(box.getExtent().Z, 2 * PropModels::kKeyDrumRadius, 0.05);
    EXPECT_LT(box.getExtent().Y, PropModels::kKeyDrumRadius);
}

TEST_F(ModelLoadTest, FallbackBackdropLoadsFromItsDirectXFile) {
    const irr::scene::IMesh* mesh = Load("Wyndale.X");
    ASSERT_NE(mesh, nullptr);
    // The DirectX backdrop must carry the same triangle count as the built backdrop, and its sky
    // must face the viewer.
    EXPECT_EQ(Triangles(*mesh), BackdropModel::Build().TriangleCount());
    const irr::scene::IMeshBuffer* sky = BufferTextured(*mesh, "Sky-Back.jpg");
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(FacesTheViewer(*sky));
}

TEST(ModelWriterTest, PartsBeyondSixteenBitsSplitIntoObjects) {
    struct Case {
        size_t vertices;   // of each of two shapes
        size_t triangles;
        size_t parts;      // the two shapes make
    };
    // In two of the cases, the two shapes together reach 80,000 vertices or 80,000 triangles. That
    // is more than 16-bit indices can number, so they need two parts. The third case totals 60,000
    // of each, which fits, so the shapes share one part.
    for (const Case& c : {Case{40000, 1, 2}, Case{3, 40000, 2}, Case{30000, 30000, 1}}) {
        Mesh mesh;
        const int material = mesh.AddMaterial(MeshMaterial{"Plain", "", 200, 100, 50});
        const std::vector<MeshVertex> vertices(c.vertices);
        // Default vertices and identical {0,1,2} triangles: only the counts matter here.
        const std::vector<std::array<uint16_t, 3>> triangles(c.triangles, {0, 1, 2});
        mesh.Add(material, vertices, triangles, Pose{});
        mesh.Add(material, vertices, triangles, Pose{});
        EXPECT_EQ(mesh.Parts().size(), c.parts) << c.vertices << " " << c.triangles;
        EXPECT_EQ(mesh.TriangleCount(), 2 * c.triangles);
        // the second shape's corners are numbered within its own part
        if (c.parts == 2) {
            // In a shared numbering, this index would be 40000 in the first case and 3 in the
            // second. Here it must restart at 0.
            EXPECT_EQ(mesh.Parts()[1].triangles[0][0], 0);
        }
    }
}

// Writes the two-part mesh to a 3DS file and loads it back. Each part must arrive with its
// triangle, and the material's colour must reach the vertices.
TEST(ModelWriterTest, ObjectsOfOnePartEachLoadWithTheMaterialsColour) {
    Mesh mesh;
    const int material = mesh.AddMaterial(MeshMaterial{"Plain", "", 200, 100, 50});
    const std::vector<MeshVertex> vertices(40000);
    const std::vector<std::array<uint16_t, 3>> triangles = {{0, 1, 2}};
    mesh.Add(material, vertices, triangles, Pose{});
    mesh.Add(material, vertices, triangles, Pose{});
    ASSERT_EQ(mesh.Parts().size(), 2u);

    tavn::test::TestFolder folder;
    ASSERT_TRUE(ThreeDsWriter::WriteFile(mesh, folder.File("split.3ds")));
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_NONE;
    // This is a plain TEST without the fixture, so it creates its own null-driver device.
    irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
    ASSERT_NE(device, nullptr);
    irr::scene::IAnimatedMesh* loaded = device->getSceneManager()->getMesh(folder.File("split.3ds").c_str());
    ASSERT_NE(loaded, nullptr);
    // Counts over all buffers: one triangle from each written object makes 2.
    EXPECT_EQ(Triangles(*loaded->getMesh(0)), 2u);
    // the diffuse colour reaches the vertices
    const irr::scene::IMeshBuffer* buffer = loaded->getMesh(0)->getMeshBuffer(0);
    // Only the first vertex of the first buffer is checked.
    const irr::video::SColor colour = static_cast<const irr::video::S3DVertex*>(buffer->getVertices())[0].Color;
    EXPECT_EQ(colour.getRed(), 200u);
    EXPECT_EQ(colour.getGreen(), 100u);
    EXPECT_EQ(colour.getBlue(), 50u);
    device->drop();
}

}  // namespace
}  // namespace wyndale::mediakit
