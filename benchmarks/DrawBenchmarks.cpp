// What drawing the 2D layer costs per frame: 40 images of 64 by 64 pixels on the current layer and
// layer 30, half of them turned and faded, on each 3D driver; compare with the empty frame of
// FrameBenchmarks. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/benchmarks/wyndale-benchmarks --benchmark_filter=Draw

#include "core/Environment.h"
#include "core/InputReceiver.h"
#include "core/SystemServices.h"
#include "persist/GameSettingsFile.h"
#include "persist/SettingsStore.h"
#include "render/CImage2D.h"
#include "sys/DesktopWindows.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

const tavn::BuiltInBlockFormat kDrawFormat{std::string(70, 'D'), std::string(30, 'W'), "DrawBench01"};
constexpr int kImages = 40;
constexpr int kPictureSide = 64;

// An environment at the game's size in a temporary working folder, with images over it.
class DrawRig {
public:
    DrawRig() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wyndale-draws-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
        services_.emplace();
        settings_.emplace(*services_, std::span<const uint8_t>(), kDrawFormat);
        gameSettings_.emplace(*services_, tavn::GameSettingsDefinition{});
        input_.emplace(tavn::sys::SystemClock(), [] { return 0; });
        environment_.emplace(tavn::sys::SystemClock(), *services_, *settings_, *gameSettings_, *input_, [] { return 0; });
        environment_->SetOptions(tavn::EnvironmentOptions{false, "Bench", "Draw benchmark"});
    }
    ~DrawRig() {
        images_.clear();
        if (environment_) environment_->TeardownEnvironment();
        environment_.reset();
        input_.reset();
        gameSettings_.reset();
        settings_.reset();
        services_.reset();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(path_);
    }

    // Opens the driver at 800 by 600, uncapped, and puts the images on layers 0 and 30.
    bool Open(int32_t driver) {
        tavn::EngineCreationParameters record{};
        record.DriverType = driver;
        record.DesignWidth = record.WindowWidth = 800;
        record.DesignHeight = record.WindowHeight = 600;
        if (!environment_->CreateEnvironment(record)) return false;
        environment_->Pacer().SetCap(0);
        context_ = tavn::ImageContext{&environment_->Device(), &environment_->Scaling(), &environment_->Tables(), &loader_, &archive_};
        const std::string picture = WritePicture();
        for (int i = 0; i < kImages; ++i) {
            auto image = std::make_unique<tavn::CImage2D>(context_, picture);
            image->x = static_cast<float>(40 + (i % 10) * 72);
            image->y = static_cast<float>(60 + (i / 10) * 120);
            if (i % 2 == 1) {
                image->angle = static_cast<float>(i * 9);
                image->alpha = 0.6f;
            }
            environment_->Tables().Layer(i < kImages / 2 ? 0 : 30).Add(image.get());
            images_.push_back(std::move(image));
        }
        return true;
    }

    void Frame() {
        environment_->BeginFrame();
        environment_->EndFrame();
    }

private:
    std::string WritePicture() {
        irr::video::IVideoDriver* driver = environment_->Device().Driver();
        irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(kPictureSide, kPictureSide));
        image->fill(irr::video::SColor(0xFFC08040));
        const std::string path = path_ + "/tile.png";
        driver->writeImageToFile(image, path.c_str());
        image->drop();
        return path;
    }

    std::string path_;  // the working folder
    std::optional<tavn::SystemServices> services_;
    std::optional<tavn::SettingsStore> settings_;
    std::optional<tavn::GameSettingsFile> gameSettings_;
    std::optional<tavn::InputReceiver> input_;
    std::optional<tavn::Environment> environment_;
    tavn::CImageLoader loader_;
    tavn::ArchiveSelection archive_;
    tavn::ImageContext context_;
    std::vector<std::unique_ptr<tavn::CImage2D>> images_;
};

void DrawFortyImages(benchmark::State& state) {
    if (!tavn::sys::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    DrawRig rig;
    if (!rig.Open(static_cast<int32_t>(state.range(0)))) {
        state.SkipWithError("driver did not open");
        return;
    }
    for (auto _ : state) rig.Frame();
}
BENCHMARK(DrawFortyImages)->Arg(7)->Arg(9)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
