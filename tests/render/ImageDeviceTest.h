// A fixture for image tests on an open device: the display held for the test, an environment rig
// with a device of the driver code at 800 by 600 running uncapped, the images' context over it,
// picture files written by the 3D library's image writers, and frames drawn with one image and
// read back. Skips the test without a display.
#pragma once

#include "core/EnvironmentRig.h"
#include "render/CImage2D.h"
#include "render/CImageLoader.h"
#include "render/RigImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tavn::test {

// Writes picture files through the 3D library's image writers, on a device without a window.
class PictureWriter {
public:
    PictureWriter() {
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_NONE;
        device_ = irr::createDeviceEx(parameters);
    }
    ~PictureWriter() {
        if (device_ != nullptr) device_->drop();
    }
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // Writes the picture whose pixel (x, y) has the colour the function gives (0xAARRGGBB).
    bool Write(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& colour) {
        if (device_ == nullptr) return false;
        irr::video::IVideoDriver* driver = device_->getVideoDriver();
        irr::video::IImage* image = driver->createImage(
            irr::video::ECF_A8R8G8B8, irr::core::dimension2du(static_cast<irr::u32>(width), static_cast<irr::u32>(height)));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) image->setPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y), irr::video::SColor(colour(x, y)));
        }
        const bool written = driver->writeImageToFile(image, path.c_str());
        image->drop();
        return written;
    }

private:
    irr::IrrlichtDevice* device_ = nullptr;  // lends its image writers
};

class ImageDeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr uint32_t kOpaqueRed = 0xFFFF0000;

    void SetUp() override {
        if (!DisplayGuard::Available()) GTEST_SKIP() << "no display";
        guard = std::make_unique<DisplayGuard>();
    }

    void TearDown() override { Close(); }

    void Close() {
        if (rig) rig->environment.TeardownEnvironment();
        rig.reset();
    }

    // Opens the device of the driver code, uncapped, and the images' context over it.
    void Open(int32_t code) {
        Close();
        rig = std::make_unique<EnvironmentRig>();
        ASSERT_TRUE(rig->OpenDevice(code, kWidth, kHeight));
        rig->environment.Pacer().SetCap(0);
        loader = std::make_unique<CImageLoader>();
        context = RigImages(*rig, loader.get(), &archive);
    }

    // Writes a picture file into the rig's folder; its path.
    std::string WritePicture(const std::string& name, int width, int height, const std::function<uint32_t(int, int)>& colour) {
        const std::string path = rig->folder.File(name);
        EXPECT_TRUE(writer.Write(path, width, height, colour));
        return path;
    }

    std::string RedPicture(const std::string& name, int width, int height) {
        return WritePicture(name, width, height, [](int, int) { return kOpaqueRed; });
    }

    // Puts the image on the current layer, draws a few frames (the first runs before the 3D scene
    // ever drew) and reads the last one back.
    FrameImage DrawFrame(CImage2D& image) {
        constexpr int kFramesPerDraw = 3;
        rig->environment.Tables().Layer(0).Add(&image);
        for (int frame = 0; frame < kFramesPerDraw; ++frame) {
            rig->environment.BeginFrame();
            rig->environment.EndFrame();
        }
        FrameImage frame = rig->environment.Device().CaptureFrame();
        rig->environment.Tables().RemoveFromAllLayers(&image);
        return frame;
    }

    std::unique_ptr<DisplayGuard> guard;
    std::unique_ptr<EnvironmentRig> rig;
    std::unique_ptr<CImageLoader> loader;
    PictureWriter writer;
    ArchiveSelection archive;
    ImageContext context;
};

}  // namespace tavn::test
