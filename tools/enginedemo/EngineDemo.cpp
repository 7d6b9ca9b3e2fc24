// wyndale-enginedemo: how a developer sees the engine work. Opens the video device with the game's
// creation record and shows, on the current layer and layer 30, a picture, the same picture turned
// and faded, a texture-pack member and a line of outlined gradient text; behind them, loaded
// through a small media table, a model with a camera-facing rectangle before it, lit by a light
// that fades up, a flickering fire, and the camera moving round. A touch sprays stars where it
// lands; a key (or the frame limit) ends the demo. On a 2D device only the pictures and the text
// show. Media come from the game's archive; the run happens in a scratch folder, so no file of the
// terminal is touched.
//
//   wyndale-enginedemo [--archive PATH] [--password-file PATH] [--driver CODE] [--frames N]
//                      [--screenshot FILE.png] [--picture NAME] [--pack-member NAME] [--font NAME]
//                      [--model NAME] [--fire-picture NAME] [--star-picture NAME]
//   wyndale-enginedemo --help

#include "app/ProcessObjects.h"
#include "game/GameMain.h"
#include "game/GameSettingsDefinition.h"
#include "render/CText2D.h"
#include "scene/CNode3D.h"
#include "scene/EffectPresets.h"
#include "scene/Fires.h"
#include "scene/Lights.h"
#include "sys/FileIo.h"
#include "text/TextUtilities.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Exit statuses: 0 when the frames end normally, 1 when the device does not open or the screenshot
// cannot be written, 2 for bad arguments or an unreadable password file.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;   // the device did not open
constexpr int kExitBadUsage = 2;
constexpr int kOverlayLayer = 30;  // drawn on every screen
// Printed to standard output for a lone --help, and to standard error with status 2 on bad usage.
constexpr const char* kUsage =
    "usage: wyndale-enginedemo [OPTIONS]\n"
    "Shows the engine drawing the game's media; a touch sprays stars, a key ends it.\n"
    "  --archive PATH         the media archive (default: data.fsp beside the program)\n"
    "  --password-file PATH   the archive password is the file's first line (default: the build's)\n"
    "  --driver CODE          video driver code 1 to 10 (default: the game's choice)\n"
    "  --frames N             stop after N frames\n"
    "  --screenshot FILE      write the last frame as a PNG picture\n"
    "  --picture NAME         the picture shown (default: Card-1.png)\n"
    "  --pack-member NAME     the texture-pack member shown (default: TexPack.tid>>Token_1.tga)\n"
    "  --font NAME            the text's font (default: Trading Post NF.ttf::Trading Post NF)\n"
    "  --model NAME           the model (default: Background.3DS)\n"
    "  --fire-picture NAME    the fire's particles (default: fire.png)\n"
    "  --star-picture NAME    the rectangle's picture (default: star_yellow.png)\n"
    "  --help                 print this help\n"
    "On the 2D devices (codes 1 to 3) it shows the pictures and the text only: they draw no model,\n"
    "rectangle, light, fire, camera move or stars, and a texture-pack member holds no pixels there.\n";

// An unset optional means the default: the build's password, the game's driver, no frame limit and
// no screenshot.
struct Options {
    fs::path archive;
    std::optional<fs::path> passwordFile;
    std::optional<int> driver;
    std::optional<long> frames;
    std::optional<fs::path> screenshot;
    std::string picture = "Card-1.png";
    std::string packMember = "TexPack.tid>>Token_1.tga";
    std::string font = "Trading Post NF.ttf::Trading Post NF";
    std::string model = "Background.3DS";
    std::string firePicture = "fire.png";
    std::string starPicture = "star_yellow.png";
};

// Every option takes exactly one value, so an option at the end of the list, an unknown word, or
// --help mixed with other arguments gives nullopt.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    // This is relative to the starting directory; main makes it absolute before the scratch folder
    // changes directory.
    options.archive = fs::path(argv[0]).parent_path() / "data.fsp";
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        if (index + 1 >= argc) return std::nullopt;
        const char* value = argv[++index];
        // Reset for each option, so the leftover check below only applies to the two numeric
        // options: --frames 10x leaves end on x and fails.
        char* end = nullptr;
        if (option == "--archive") options.archive = value;
        else if (option == "--password-file") options.passwordFile = value;
        else if (option == "--driver") options.driver = static_cast<int>(std::strtol(value, &end, 10));
        else if (option == "--frames") options.frames = std::strtol(value, &end, 10);
        else if (option == "--screenshot") options.screenshot = value;
        else if (option == "--picture") options.picture = value;
        else if (option == "--pack-member") options.packMember = value;
        else if (option == "--font") options.font = value;
        else if (option == "--model") options.model = value;
        else if (option == "--fire-picture") options.firePicture = value;
        else if (option == "--star-picture") options.starPicture = value;
        else return std::nullopt;
        if (end != nullptr && *end != '\0') return std::nullopt;
    }
    return options;
}

// A fresh folder the demo runs in and removes again.
class ScratchFolder {
public:
    // mkdtemp fills in the X characters in place. When it fails, path_ stays empty, the working
    // directory is left alone and the demo runs where it started.
    ScratchFolder() : previous_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "enginedemo-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            fs::current_path(path_);
        }
    }
    // Steps back out of the folder before removing it; the error_code overloads keep the
    // destructor from throwing.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    fs::path previous_;
    fs::path path_;
};

// The demo's items, kept while the frames run; an empty name leaves an image blank.
struct Scene {
    // Each image sits behind its own pointer because layers hold the image's address, which a
    // growing vector of plain images would move.
    std::vector<std::unique_ptr<tavn::CImage2D>> images;
    std::unique_ptr<tavn::CText2D> text;
    std::unique_ptr<tavn::Lights> lights;
    std::unique_ptr<tavn::Fires> fires;
    tavn::CameraMove* cameraMove = nullptr;  // the camera's move while it runs
    // Also the depth at which a touch is projected; it stays at zero when no model loads.
    irr::core::vector3df centre;             // the model's middle
};

constexpr float kLightFadeSeconds = 3;
constexpr float kCameraMoveSeconds = 6;

// A name that fails to load is reported, yet the blank image is still placed and layered. The
// returned reference stays valid while scene.images holds it.
tavn::CImage2D& AddImage(Scene& scene, tavn::ProcessObjects& objects, const std::string& name, float x, float y, int layer) {
    scene.images.push_back(std::make_unique<tavn::CImage2D>(objects.images));
    tavn::CImage2D& image = *scene.images.back();
    if (!name.empty() && !image.Load(name.c_str())) std::fprintf(stderr, "wyndale-enginedemo: %s does not load\n", name.c_str());
    image.x = x;
    image.y = y;
    objects.environment.Tables().Layer(layer).Add(&image);
    return image;
}

void BuildScene(Scene& scene, tavn::ProcessObjects& objects, const Options& options) {
    constexpr float kPictureScale = 0.4f;  // the game's pictures are large beside the scene
    // Adds two copies at y 540, x 110 and 260, on layer 0, and scales both to 0.4. A braced list
    // is evaluated left to right, so the copy at 260 is added last.
    for (tavn::CImage2D* image : {&AddImage(scene, objects, options.picture, 110, 540, 0),
                                  &AddImage(scene, objects, options.picture, 260, 540, 0)}) {
        image->scaleX = image->scaleY = kPictureScale;
    }
    // back() is the picture at x 260, so only that copy is turned 30 and made half transparent.
    scene.images.back()->angle = 30;
    scene.images.back()->alpha = 0.5f;
    AddImage(scene, objects, options.packMember, 690, 540, 0);

    scene.text = std::make_unique<tavn::CText2D>(objects.images, objects.fonts, objects.environment.Device().AntiAliasInEffect());
    tavn::CText2D& text = *scene.text;
    text.SetTrueTypeFont(options.font.c_str(), 56);
    text.outlineOn = true;
    text.outlineColour = 0xFF010101;
    text.outlineX = text.outlineY = 2;
    text.gradientOn = true;
    text.gradientColour1 = 0xFFFFFF00;
    text.gradientColour2 = 0xFFFF0000;
    text.gradientDirection = 4;
    // A blank image on the overlay layer at 400, 80 receives the rendered text. The text goes in
    // as a %s argument, so it is never read as a format.
    tavn::CImage2D& line = AddImage(scene, objects, "", 400, 80, kOverlayLayer);
    text.PrintToImage(line, "%s", "Tavn engine at work");
}

// Loads the model and the rectangle through the media library and dresses the scene round the
// model's bounding box: the camera, a fading light, a fire and a camera move.
void BuildScene3D(Scene& scene, tavn::ProcessObjects& objects, const Options& options) {
    // The star picture's name with .rectangle3d appended, for example star_yellow.png.rectangle3d.
    // It must outlive LoadMedia, since the table keeps only its c_str pointer.
    const std::string rectangle = options.starPicture + ".rectangle3d";
    const tavn::MediaEntry table[] = {{"Model", options.model.c_str(), 1, {}}, {"Star", rectangle.c_str(), 1, {}}};
    objects.media.LoadMedia(table, false);
    auto* model = objects.media.FindMedia<tavn::CNode3D>("Model", 0);
    irr::scene::ICameraSceneNode* camera = objects.environment.Device().Camera();
    // When the model, its node or the camera is missing, only the model's name is reported and no
    // light, fire or camera move is set up. cameraMove stays null, so RunFrames skips it.
    if (model == nullptr || model->SceneNode() == nullptr || camera == nullptr) {
        std::fprintf(stderr, "wyndale-enginedemo: %s does not load\n", options.model.c_str());
        return;
    }
    model->SetVisible(true);
    model->SetMaterialFlag(3, true);
    const irr::core::aabbox3df box = model->SceneNode()->getTransformedBoundingBox();
    scene.centre = box.getCenter();
    // Half the box diagonal, at least 1. A 4 by 4 by 2 box has a diagonal of 6, giving radius 3, a
    // camera 0.9 up and 4.8 back from the centre, and a far plane at 30.
    const float radius = std::max(box.getExtent().getLength() / 2, 1.0f);
    camera->setPosition(scene.centre + irr::core::vector3df(0, radius * 0.3f, -radius * 1.6f));
    camera->setTarget(scene.centre);
    camera->setFarValue(radius * 10);

    if (auto* star = objects.media.FindMedia<tavn::CNode3D>("Star", 0)) {
        const irr::core::vector3df front = scene.centre + irr::core::vector3df(0, radius * 0.25f, -radius * 0.6f);
        star->SetPosition(front.X, front.Y, front.Z);
        // Scales the rectangle to 0.2 radius wide: width 2 with radius 3 gives scale 0.3. The 0.01
        // floor keeps a zero width from dividing by zero.
        star->SetUniformScale(radius * 0.2f / std::max(star->RectangleSize().Width, 0.01f));
        star->SetAlpha(1);
        star->SetVisible(true);
    }
    scene.lights = std::make_unique<tavn::Lights>(objects.lightAnimator, objects.environment);
    // The light sits one radius up and one radius toward the camera, then fades between the two
    // colours over kLightFadeSeconds.
    scene.lights->AddLight("Demo", "Glow", scene.centre + irr::core::vector3df(0, radius, -radius), {1, 1, 1, 1}, radius * 4, 0);
    scene.lights->FadeLight("Demo", "Glow", {0.05f, 0.05f, 0.1f, 1}, {1.5f, 1.3f, 1.0f, 1}, kLightFadeSeconds);

    scene.fires = std::make_unique<tavn::Fires>(objects.lightFlicker, objects.images);
    tavn::FireDescription fire;
    // Points into options.firePicture, which main keeps alive for the whole run.
    fire.textureName = options.firePicture.c_str();
    fire.extent = irr::core::vector3df(radius * 0.03f, 0, radius * 0.03f);
    fire.particlesPerSecondMin = 40;
    fire.particlesPerSecondMax = 90;
    fire.lifeMin = 300;
    fire.lifeMax = 700;
    fire.spread = 12;
    // The fire sits at the floor of the model's box, 0.4 radius toward the camera; the emitter
    // extent and particle size grow with the radius.
    fire.position = irr::core::vector3df(scene.centre.X, box.MinEdge.Y, scene.centre.Z - radius * 0.4f);
    fire.particleSize = irr::core::dimension2df(radius * 0.06f, radius * 0.06f);
    fire.withLight = true;
    scene.fires->CreateFire(fire);

    // Moves the camera from its start to a point further right, higher and nearer over
    // kCameraMoveSeconds, still aimed at the centre with the current field of view.
    scene.cameraMove = objects.cameraMoves.MoveCamera(scene.centre + irr::core::vector3df(radius * 0.9f, radius * 0.5f, -radius * 1.2f),
                                                      scene.centre, camera->getFOV(), kCameraMoveSeconds, 1);
}

// Returns false when the device captured nothing (width 0), or when the surface or the PNG write
// fails.
bool WriteScreenshot(tavn::VideoDevice& device, const fs::path& file) {
    const tavn::FrameImage frame = device.CaptureFrame();
    if (frame.width == 0) return false;
    // In RGB24 each pixel is one 32-bit word with the top byte ignored, so each frame.At value is
    // stored as one word.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width, frame.height);
    // Flush before writing the pixels directly and mark the surface dirty after, as cairo requires
    // for direct access.
    cairo_surface_flush(picture);
    unsigned char* rows = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; rows != nullptr && y < frame.height; ++y) {
        // Rows are stride bytes apart, which may exceed four times the width; the ptrdiff_t cast
        // keeps y times stride from overflowing int.
        auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < frame.width; ++x) row[x] = frame.At(x, y);
    }
    cairo_surface_mark_dirty(picture);
    const bool written = rows != nullptr && cairo_surface_write_to_png(picture, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(picture);
    return written;
}

// Runs frames until a key, the frame limit or a quit request; a touch sprays stars where it lands.
void RunFrames(Scene& scene, tavn::ProcessObjects& objects, std::optional<long> frames) {
    tavn::Environment& environment = objects.environment;
    // Drops any input queued before the first frame, so it can neither end the demo nor spray
    // stars at once.
    environment.FlushInput();
    // With no limit the loop ends only on a key or a quit request; a limit of 0 or less draws no
    // frame.
    for (long frame = 0; !frames || frame < *frames; ++frame) {
        environment.BeginFrame();
        if (scene.cameraMove != nullptr) objects.cameraMoves.StepCameraMove(scene.cameraMove);
        environment.EndFrame();
        // Checked after the frame is drawn, so the frame in which a key arrives is still shown; a
        // key wins over a touch in the same frame.
        if (objects.services.QuitRequested() || objects.input.keyDown) break;
        if (objects.input.left.pressed) {
            // Projects the press point onto the plane at the model centre's depth, so the stars
            // land level with the model.
            const irr::core::vector3df landed = objects.projection.WorldPointUnder(objects.input.left.pressX, objects.input.left.pressY, scene.centre.Z);
            tavn::StarBurst(objects.images, tavn::TargetPassedStarBurst(landed));
        }
        environment.ClearInputEdges();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return kExitSuccess;
    }
    const std::optional<Options> parsed = ParseOptions(argc, argv);
    if (!parsed) {
        std::fputs(kUsage, stderr);
        return kExitBadUsage;
    }
    Options options = *parsed;
    // Made absolute before ScratchFolder changes the working directory; otherwise relative paths
    // would be looked up inside the temporary folder.
    options.archive = fs::absolute(options.archive);
    if (options.screenshot) options.screenshot = fs::absolute(*options.screenshot);
    std::string password;
    if (options.passwordFile) {
        const auto pieces = tavn::sys::ReadTextPieces(fs::absolute(*options.passwordFile).string(), 4096);
        if (!pieces || pieces->empty()) {
            std::fprintf(stderr, "wyndale-enginedemo: cannot read %s\n", options.passwordFile->c_str());
            return kExitBadUsage;
        }
        // Only the first line counts, with CR and LF trimmed. An unreadable or empty file is a
        // usage error with status 2.
        password = std::string(tavn::Trim(pieces->front(), "\r\n"));
    }

    // Declared before objects, so it is destroyed after them: the engine is gone before the folder
    // it ran in is removed, and anything written there is removed with it.
    ScratchFolder scratch;
    tavn::ProcessObjects objects(tavn::ProcessConfig::FromTerminalBuild(wyndale::MakeGameSettingsDefinition({})));
    objects.archive.SetArchiveName(options.archive.string());
    // The file's password when a file was given, else the one in the build's config.
    objects.archive.SetPassword(options.passwordFile ? password : objects.config.archivePassword);
    objects.environment.SetOptions({!options.screenshot.has_value(), "Wyndale", "Tavn engine demo"});
    tavn::EngineCreationParameters record = wyndale::WyndaleCreationParameters();
    if (options.driver) record.DriverType = *options.driver;
    if (!objects.environment.CreateEnvironment(record)) {
        std::fputs("wyndale-enginedemo: the video device did not open\n", stderr);
        return kExitFailure;
    }
    Scene scene;
    // The 3D parts are built first and only on a device that has them; the 2D pictures and text
    // are built on every device.
    if (objects.environment.Device().Has3D()) BuildScene3D(scene, objects, options);
    BuildScene(scene, objects, options);
    RunFrames(scene, objects, options.frames);
    int status = kExitSuccess;
    if (options.screenshot && !WriteScreenshot(objects.environment.Device(), *options.screenshot)) {
        std::fprintf(stderr, "wyndale-enginedemo: cannot write %s\n", options.screenshot->c_str());
        status = kExitFailure;
    }
    // Teardown runs in order: stop the camera move while its pointer is valid, destroy the scene's
    // images, text, lights and fires, then release the media and close the environment they came
    // from.
    if (scene.cameraMove != nullptr) objects.cameraMoves.StopCameraMove(scene.cameraMove);
    scene = Scene{};
    objects.ReleaseMedia();
    objects.environment.TeardownEnvironment();
    return status;
}
