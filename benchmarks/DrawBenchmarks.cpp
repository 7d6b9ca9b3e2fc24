// What drawing costs per frame on each 3D driver, against the empty frame of FrameBenchmarks:
// 40 images of 64 by 64 pixels on the current layer and layer 30, half of them turned and faded;
// those images over a full-screen background picture (drawn 2 pixels past every edge, so
// stretched); and a game-like frame of those images, 30 printed text items and a textured 3D
// scene of 60 small meshes. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/benchmarks/wyndale-benchmarks --benchmark_filter=Draw

#include "BenchmarkEnvironment.h"
#include "core/Environment.h"
#include "render/CImage2D.h"
#include "render/CText2D.h"
#include "sys/DesktopWindows.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kImages = 40;
constexpr int kPictureSide = 64;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kTexts = 30;
constexpr int kMeshes = 60;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An environment at the game's size in a temporary working folder, with images over it.
class DrawRig {
public:
    DrawRig() : bench_("Draw benchmark") {}
    ~DrawRig() { images_.clear(); }

    // Opens the driver at 800 by 600, uncapped, and puts the images on layers 0 and 30.
    bool Open(int32_t driver) {
        if (!bench_.Open(driver, 0)) return false;
        tavn::Environment& environment = bench_.Environment();
        environment.Pacer().SetCap(0);
        context_ = tavn::ImageContext{&environment.Device(), &environment.Scaling(), &environment.Tables(), &loader_, &archive_};
        const std::string picture = WritePicture("tile.png", kPictureSide, kPictureSide);
        for (int i = 0; i < kImages; ++i) {
            auto image = std::make_unique<tavn::CImage2D>(context_, picture);
            image->x = static_cast<float>(40 + (i % 10) * 72);
            image->y = static_cast<float>(60 + (i / 10) * 120);
            if (i % 2 == 1) {
                image->angle = static_cast<float>(i * 9);
                image->alpha = 0.6f;
            }
            environment.Tables().Layer(i < kImages / 2 ? 0 : 30).Add(image.get());
            images_.push_back(std::move(image));
        }
        return true;
    }

    // Adds a picture of the screen's size under the images.
    void AddBackground() {
        tavn::Environment& environment = bench_.Environment();
        auto image = std::make_unique<tavn::CImage2D>(context_, WritePicture("background.png", kScreenWidth, kScreenHeight));
        environment.Tables().Layer(0).Add(image.get(), tavn::FixedTable<tavn::LayerItem*>::kFirst);
        images_.push_back(std::move(image));
    }

    // Adds the printed texts over the images and the textured meshes under them.
    void AddGameScene() {
        tavn::Environment& environment = bench_.Environment();
        text_ = std::make_unique<tavn::CText2D>(context_, fonts_, environment.Device().AntiAliasInEffect());
        text_->SetTrueTypeFont(kFontFile, 28);
        text_->outlineOn = true;
        text_->outlineColour = 0xFF010101;
        text_->outlineX = text_->outlineY = 2;
        for (int i = 0; i < kTexts; ++i) {
            auto image = std::make_unique<tavn::CImage2D>(context_);
            text_->PrintToImage(*image, "Score %d", i * 1250);
            image->x = static_cast<float>(80 + (i % 5) * 150);
            image->y = static_cast<float>(40 + (i / 5) * 90);
            environment.Tables().Layer(i < kTexts / 2 ? 0 : 30).Add(image.get());
            images_.push_back(std::move(image));
        }
        irr::scene::ISceneManager* scene = environment.Device().SceneManager();
        irr::video::ITexture* texture = environment.Device().Driver()->getTexture(WritePicture("tile.png", kPictureSide, kPictureSide).c_str());
        for (int i = 0; i < kMeshes; ++i) {
            irr::scene::ISceneNode* node = scene->addCubeSceneNode(
                8.0f, nullptr, -1, irr::core::vector3df(static_cast<float>((i % 10) * 12 - 54), static_cast<float>((i / 10) * 12 - 30), 120.0f),
                irr::core::vector3df(static_cast<float>(i * 7), static_cast<float>(i * 11), 0.0f));
            node->setMaterialTexture(0, texture);
            node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
        }
    }

    void Frame() { bench_.Frame(); }

private:
    std::string WritePicture(const std::string& name, irr::u32 width, irr::u32 height) {
        irr::video::IVideoDriver* driver = bench_.Environment().Device().Driver();
        irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(width, height));
        image->fill(irr::video::SColor(0xFFC08040));
        const std::string path = bench_.Folder() + "/" + name;
        driver->writeImageToFile(image, path.c_str());
        image->drop();
        return path;
    }

    BenchmarkEnvironment bench_;  // the environment drawn on
    tavn::CImageLoader loader_;
    tavn::ArchiveSelection archive_;
    tavn::ImageContext context_;
    tavn::FontLibrary fonts_;
    std::unique_ptr<tavn::CText2D> text_;  // prints the texts
    std::vector<std::unique_ptr<tavn::CImage2D>> images_;
};

// Opens the rig on the benchmark's driver; false (the benchmark skipped) when it cannot.
bool OpenRig(DrawRig& rig, benchmark::State& state) {
    if (!tavn::sys::DisplayAvailable()) {
        state.SkipWithError("no display");
        return false;
    }
    if (!rig.Open(static_cast<int32_t>(state.range(0)))) {
        state.SkipWithError("driver did not open");
        return false;
    }
    return true;
}

void DrawFortyImages(benchmark::State& state) {
    DrawRig rig;
    if (!OpenRig(rig, state)) return;
    for (auto _ : state) rig.Frame();
}
BENCHMARK(DrawFortyImages)->Arg(7)->Arg(9)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(500);

void DrawFortyImagesOverABackground(benchmark::State& state) {
    DrawRig rig;
    if (!OpenRig(rig, state)) return;
    rig.AddBackground();
    for (auto _ : state) rig.Frame();
}
BENCHMARK(DrawFortyImagesOverABackground)->Arg(7)->Arg(9)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(500);

void DrawGameLikeFrame(benchmark::State& state) {
    DrawRig rig;
    if (!OpenRig(rig, state)) return;
    rig.AddGameScene();
    for (auto _ : state) rig.Frame();
}
BENCHMARK(DrawGameLikeFrame)->Arg(7)->Arg(9)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
