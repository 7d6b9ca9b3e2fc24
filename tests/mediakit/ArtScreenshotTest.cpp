// The artwork seen through the game's cameras on the software renderer: the camp with its three
// drums from the menu view, and the tableau of 28 cards with the stock from the card table view.
// Checks that the models cover the frame and show their pictures the right way round; with
// WYNDALE_SCREENSHOT_DIR set, the frames are also saved there as pictures. Skipped without a
// display.
#include "art/Artwork.h"
#include "core/EnvironmentRig.h"
#include "core/IrrlichtApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace wyndale::mediakit {
namespace {

constexpr float kFieldOfView = 0.42336473f;
const irr::video::SColor kClear(255, 255, 0, 255);  // a colour no picture uses
constexpr float kCardScale = 0.775f;
constexpr float kTomahawkScale = 0.65f;
const irr::core::vector3df kGameCamera(40.441f, 8.149f, -104.997f);
const irr::core::vector3df kGameTarget(40.441f, 17.649f, 156.193f);
const irr::core::vector3df kMenuCamera(1.141f, 12.649f, -104.997f);
const irr::core::vector3df kMenuTarget(1.141f, -4.128f, 156.193f);

struct DrumPlace {
    const char* model;
    irr::core::vector3df position;
    int screenX, screenY;  // where the menu view shows its centre
};
const DrumPlace kDrums[3] = {
    {"info-button.3DS", {1.212f, 2.514f, -39.548f}, 401, 425},
    {"play-button.3DS", {7.776f, 3.157f, -39.548f}, 540, 412},
    {"menu-button.3DS", {-5.409f, 2.778f, -39.548f}, 261, 420},
};

// The keyboard of the high-score entry: key k's tilt about x and its label's screen point.
struct KeyPlace {
    float tilt;
    int labelX, labelY;
};
const KeyPlace kKeys[28] = {
    {315.597f, 46, 354},  {312.223f, 120, 356}, {314.805f, 196, 354}, {306.653f, 272, 356}, {323.577f, 348, 353},
    {323.593f, 425, 354}, {322.991f, 500, 354}, {306.294f, 578, 357}, {319.812f, 653, 353}, {311.275f, 729, 356},
    {308.728f, 82, 432},  {317.504f, 157, 430}, {309.143f, 235, 432}, {312.833f, 310, 432}, {316.817f, 387, 431},
    {322.647f, 462, 431}, {323.105f, 538, 428}, {316.765f, 614, 431}, {309.284f, 691, 432}, {320.976f, 45, 505},
    {312.557f, 120, 505}, {320.45f, 196, 502},  {316.281f, 272, 506}, {309.52f, 348, 507},  {307.85f, 424, 507},
    {306.313f, 500, 510}, {308.423f, 616, 505}, {314.852f, 729, 502},
};
const irr::core::vector3df kEntryCamera(40.441f, 31.649f, -104.997f);
const irr::core::vector3df kEntryTarget(40.441f, 31.649f, 156.193f);

// Key k's place: rows of ten, nine and seven letters, then del and enter on the last row.
irr::core::vector3df KeyPosition(int k) {
    const float left = kEntryCamera.X - 3.5f;
    if (k < 10) return {left + 0.75f * static_cast<float>(k), kEntryCamera.Y - 0.7f, -91};
    if (k < 19) return {left + 0.75f * static_cast<float>(k - 10) + 0.375f, kEntryCamera.Y - 1.45f, -91};
    if (k < 26) return {left + 0.75f * static_cast<float>(k - 19), kEntryCamera.Y - 2.2f, -91};
    return {left + (k == 26 ? 5.625f : 6.75f), kEntryCamera.Y - 2.2f, -91};
}

// The tableau position of card object i: rows of 3, 6, 9 and 10 cards.
irr::core::vector3df TableauPosition(int i) {
    static const std::array<std::array<int, 10>, 4> kColumns = {{
        {0, 3, 6},
        {0, 1, 3, 4, 6, 7},
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    }};
    static const int kRowStart[4] = {0, 3, 9, 18};
    int row = 3;
    while (i < kRowStart[row]) --row;
    const int column = kColumns[static_cast<size_t>(row)][static_cast<size_t>(i - kRowStart[row])];
    const float lift = static_cast<float>(3 - row);
    // each row up stands half a card further in
    const float x = kGameCamera.X - 11.16f + lift * 1.24f + static_cast<float>(column) * 2.48f;
    return {x, kGameCamera.Y - 0.75f + lift * 2, -60 + lift * 0.35f};
}

class ArtScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tavn::test::DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard_ = std::make_unique<tavn::test::DisplayGuard>();
        ASSERT_TRUE(MakeArtwork(folder_.Path()));
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_BURNINGSVIDEO;
        parameters.WindowSize = irr::core::dimension2du(800, 600);
        parameters.LoggingLevel = irr::ELL_NONE;
        device_ = irr::createDeviceEx(parameters);
        ASSERT_NE(device_, nullptr);
        scene_ = device_->getSceneManager();
        driver_ = device_->getVideoDriver();
    }

    void TearDown() override {
        if (device_ != nullptr) device_->drop();
    }

    std::string Path(const std::string& name) const { return folder_.File(name); }

    // A node of the model, unlit, at the place.
    irr::scene::IAnimatedMeshSceneNode* Place(const std::string& model, const irr::core::vector3df& position,
                                              const irr::core::vector3df& rotation = {}, float scale = 1) {
        irr::scene::IAnimatedMesh* mesh = scene_->getMesh(Path(model).c_str());
        EXPECT_NE(mesh, nullptr) << model;
        if (mesh == nullptr) return nullptr;
        irr::scene::IAnimatedMeshSceneNode* node =
            scene_->addAnimatedMeshSceneNode(mesh, nullptr, -1, position, rotation, irr::core::vector3df(scale, scale, scale));
        node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
        return node;
    }

    // Places the model where the screen point's view ray meets the depth z.
    void PlaceUnderScreenPoint(const std::string& model, int x, int y, float z, float scale) {
        // the camera's view takes shape when the scene is first drawn
        driver_->beginScene(true, true, kClear);
        scene_->drawAll();
        driver_->endScene();
        const irr::core::line3df ray = scene_->getSceneCollisionManager()->getRayFromScreenCoordinates(irr::core::position2di(x, y));
        const float t = (z - ray.start.Z) / (ray.end.Z - ray.start.Z);
        Place(model, ray.start + (ray.end - ray.start) * t, {}, scale);
    }

    void Camera(const irr::core::vector3df& position, const irr::core::vector3df& target) {
        irr::scene::ICameraSceneNode* camera = scene_->addCameraSceneNode(nullptr, position, target);
        camera->setFOV(kFieldOfView);
        camera->setAspectRatio(800.0f / 600.0f);
        camera->setNearValue(1);
        camera->setFarValue(2000);
    }

    // Draws the scene and reads the frame back; saves it as the named picture when asked to.
    irr::video::IImage* Draw(const std::string& pictureName) {
        device_->run();
        driver_->beginScene(true, true, kClear);
        scene_->drawAll();
        driver_->endScene();
        irr::video::IImage* shot = driver_->createScreenShot();
        if (const char* dir = std::getenv("WYNDALE_SCREENSHOT_DIR"); dir != nullptr && shot != nullptr) {
            driver_->writeImageToFile(shot, (std::filesystem::path(dir) / pictureName).string().c_str());
        }
        return shot;
    }

    // The share of pixels in the rectangle for which the test holds.
    static double Share(irr::video::IImage& shot, int left, int top, int right, int bottom,
                        const std::function<bool(const irr::video::SColor&)>& test) {
        int hits = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) hits += test(shot.getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y))) ? 1 : 0;
        }
        return static_cast<double>(hits) / ((right - left + 1) * (bottom - top + 1));
    }

    static bool Pale(const irr::video::SColor& c) { return c.getRed() + c.getGreen() + c.getBlue() > 540; }

    static int ClearPixels(irr::video::IImage& shot) {
        int count = 0;
        for (irr::u32 y = 0; y < shot.getDimension().Height; ++y) {
            for (irr::u32 x = 0; x < shot.getDimension().Width; ++x) {
                if ((shot.getPixel(x, y).color & 0xFFFFFF) == (kClear.color & 0xFFFFFF)) ++count;
            }
        }
        return count;
    }

    tavn::test::TestFolder folder_;
    std::unique_ptr<tavn::test::DisplayGuard> guard_;
    irr::IrrlichtDevice* device_ = nullptr;
    irr::scene::ISceneManager* scene_ = nullptr;
    irr::video::IVideoDriver* driver_ = nullptr;
};

TEST_F(ArtScreenshotTest, MenuViewShowsTheCampAndTheLabelledDrums) {
    Place("Background.3DS", {});
    for (const DrumPlace& drum : kDrums) Place(drum.model, drum.position);
    Camera(kMenuCamera, kMenuTarget);
    irr::video::IImage* shot = Draw("menu-view.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(ClearPixels(*shot), 0) << "the backdrop leaves holes";
    for (const DrumPlace& drum : kDrums) {
        // the drum head's pale hide round its label, not the dark night
        EXPECT_GT(Share(*shot, drum.screenX - 30, drum.screenY - 30, drum.screenX + 30, drum.screenY + 30, Pale), 0.4) << drum.model;
    }
    const irr::video::SColor moon = shot->getPixel(386, 81);
    EXPECT_GT(moon.getRed() + moon.getGreen() + moon.getBlue(), 450u) << "the moon is at the high-score touch area";
    shot->drop();
}

TEST_F(ArtScreenshotTest, GameViewShowsTheTableauFaceUpAndFaceDown) {
    Place("Background.3DS", {});
    for (int i = 0; i < 51; ++i) {
        const bool tableau = i < 28;
        irr::core::vector3df position = tableau ? TableauPosition(i)
                                                : irr::core::vector3df(kGameCamera.X + 0.2f * static_cast<float>(i - 28), kGameCamera.Y - 5.7f,
                                                                       -58.95f + 0.001f * static_cast<float>(i - 28));
        irr::core::vector3df rotation = i < 18 ? irr::core::vector3df(180, 0, 0) : irr::core::vector3df();
        if (i > 28) rotation = {0, 180, 0};
        if (i == 28) position.Z -= 0.01f * 51;  // the waste card stands in front of the stock
        irr::scene::IAnimatedMeshSceneNode* node = Place("card-1.3ds", position, rotation, kCardScale);
        const int value = (i * 19 + 7) % 52;
        node->getMaterial(0).setTexture(0, driver_->getTexture(Path("Card-" + std::to_string(value + 1) + ".png").c_str()));
    }
    Camera(kGameCamera, kGameTarget);
    PlaceUnderScreenPoint("tomahawk.3DS", 400, 65, TableauPosition(0).Z, kTomahawkScale);
    irr::video::IImage* shot = Draw("game-view.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(ClearPixels(*shot), 0) << "the backdrop leaves holes";
    // Within the cards' touch rectangles: the bottom row shows paper faces, a peak card its red back.
    EXPECT_GT(Share(*shot, 16, 321, 89, 424, Pale), 0.5);
    EXPECT_GT(Share(*shot, 363, 140, 436, 243, [](const irr::video::SColor& c) { return c.getRed() > c.getGreen() + 40; }), 0.5);
    shot->drop();
}

TEST_F(ArtScreenshotTest, EntryViewShowsTheKeyboardDrumsUnderTheirLabels) {
    Place("Background.3DS", {});
    for (int k = 0; k < 28; ++k) {
        const float scale = k < 26 ? 0.125f : 0.15625f;
        Place("Drum-Hiscore.3DS", KeyPosition(k), {kKeys[k].tilt, 0, 0}, scale);
    }
    Camera(kEntryCamera, kEntryTarget);
    irr::video::IImage* shot = Draw("entry-view.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(ClearPixels(*shot), 0) << "the backdrop leaves holes";
    for (const KeyPlace& key : kKeys) {
        // the drum's pale head lies round the label's point
        EXPECT_GT(Share(*shot, key.labelX - 12, key.labelY - 12, key.labelX + 12, key.labelY + 12, Pale), 0.5) << key.labelX << "," << key.labelY;
    }
    shot->drop();
}

}  // namespace
}  // namespace wyndale::mediakit
