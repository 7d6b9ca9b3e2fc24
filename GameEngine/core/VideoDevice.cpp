/*
 * Opens and runs the display device. Codes 1 to 3 open a 2D surface window; other codes try the 3D
 * library's drivers from the row table. The driver code, name and mode that actually opened are
 * recorded. After Open, PlaceWindow positions the window. Each frame follows BeginScene, then the
 * draws, then EndScene, with sceneOpen_ gating the draws and the end. The device also pumps 2D
 * window messages into the InputReceiver, serves as that receiver's pending-input source, and
 * captures frames as 0xRRGGBB pixels.
 */
#include "core/VideoDevice.h"

#include <cstdio>

namespace tavn {
namespace {

using irr::video::E_DRIVER_TYPE;

struct DriverRow {
    E_DRIVER_TYPE type;  // the 3D library's driver
    const char* name;    // the driver's name
    int32_t code;        // its video driver code
};

// With the automatic code, the rows are tried in this order and the first driver that opens wins.
// A specific code tries only its own row.
constexpr DriverRow kDriverRows[] = {
    {irr::video::EDT_DIRECT3D9, "D3D9", 5},
    {irr::video::EDT_DIRECT3D8, "D3D8", 6},
    {irr::video::EDT_OPENGL, "OpenGL", 7},
    {irr::video::EDT_BURNINGSVIDEO, "Software#1", 9},
    {irr::video::EDT_SOFTWARE, "Software#2", 8},
};

constexpr int32_t kAutomatic3D = 4;        // every row in order
constexpr int32_t kFirst2D = 1;            // codes 1 to 3 are the 2D family
constexpr int32_t kLast2D = 3;
constexpr int32_t kVersion2Code = 2;       // the 2D device by its older interface
constexpr int32_t kVersion7Code = 3;       // the 2D device by its newer interface
constexpr irr::u8 kAntiAliasSamples = 4;   // samples asked for when anti-aliasing is wanted
constexpr irr::u8 kDepthBits = 16;         // depth buffer of the 3D devices
constexpr int kWindowSearchPatienceMs = 1000;  // how long the 3D window's title may take to show

std::wstring Widened(const std::string& text) {
    std::wstring wide;
    // Each byte becomes the code unit of the same value, so bytes above 127 map to U+0080 through
    // U+00FF.
    for (const char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

uint32_t Rgb(ClearColour colour) {
    // Packs 0xRRGGBB. For example, red 255, green 128 and blue 0 give 0xFF8000.
    return (static_cast<uint32_t>(colour.red) << 16) | (static_cast<uint32_t>(colour.green) << 8) | colour.blue;
}

}  // namespace

bool VideoDevice::Open(const DeviceRequest& request, InputReceiver& input) {
    // Closing first lets a reopen start from a clear state.
    Close();
    sys::PrepareDisplayForThreads();
    if (request.code >= kFirst2D && request.code <= kLast2D) {
        if (!Open2D(request)) return false;
    } else if (!Open3D(request, input)) {
        return false;
    }
    // The input receiver is pointed at this device only after a successful open.
    input.AttachPendingInput(this);
    return true;
}

bool VideoDevice::Open3D(const DeviceRequest& request, InputReceiver& input) {
    for (const DriverRow& row : kDriverRows) {
        if (request.code != kAutomatic3D && request.code != row.code) continue;
        if (!TryDriverRow(request, row.type, input)) continue;
        char name[64];
        // For example, the OpenGL row at 32 bits is named "OpenGL 32bpp".
        std::snprintf(name, sizeof name, "%s %dbpp", row.name, request.colourBits);
        Record(request, row.code, name);
        return true;
    }
    return false;
}

bool VideoDevice::TryDriverRow(const DeviceRequest& request, E_DRIVER_TYPE type, InputReceiver& input) {
    // Unsupported drivers and non-positive sizes are refused before any device is created, so the
    // loop moves on to the next row.
    if (!irr::IrrlichtDevice::isDriverSupported(type) || request.width <= 0 || request.height <= 0) return false;
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = type;
    parameters.WindowSize = irr::core::dimension2d<irr::u32>(static_cast<irr::u32>(request.width),
                                                            static_cast<irr::u32>(request.height));
    parameters.Bits = static_cast<irr::u8>(request.colourBits);
    parameters.ZBufferBits = kDepthBits;
    parameters.Fullscreen = request.fullscreen;
    parameters.Stencilbuffer = request.stencilBuffer;
    parameters.AntiAlias = request.antiAlias ? kAntiAliasSamples : 0;
    parameters.EventReceiver = &input;
    parameters.Vsync = false;
    parameters.HighPrecisionFPU = false;
    parameters.Doublebuffer = request.doubleBuffer;
    parameters.LoggingLevel = irr::ELL_NONE;
    // Adopt takes over the reference that createDeviceEx hands out, and Close gives it back.
    device_ = Adopt(irr::createDeviceEx(parameters));
    if (!device_) return false;
    driver_ = device_->getVideoDriver();
    sceneManager_ = device_->getSceneManager();
    gui_ = device_->getGUIEnvironment();
    collisionManager_ = sceneManager_ == nullptr ? nullptr : sceneManager_->getSceneCollisionManager();
    // A device missing any part is closed again, so a later row can still be tried.
    if (driver_ == nullptr || sceneManager_ == nullptr || gui_ == nullptr || collisionManager_ == nullptr) {
        Close();
        return false;
    }
    driver_->setTextureCreationFlag(irr::video::ETCF_ALWAYS_32_BIT, true);
    driver_->setTextureCreationFlag(irr::video::ETCF_OPTIMIZED_FOR_QUALITY, true);
    camera_ = sceneManager_->addCameraSceneNode(nullptr, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 100));
    // Reads the anti-aliasing the driver actually got, which can differ from what was requested.
    antiAlias_ = driver_->getDriverAttributes().getAttributeAsInt("AntiAlias") > 0;
    const std::string title = sys::DesktopWindows::UniqueTitle();
    device_->setWindowCaption(Widened(title).c_str());
    // A unique caption plus one run call lets the window show its title, so the desktop search can
    // find its handle. If the search finds nothing, PlaceWindow later skips the move.
    device_->run();
    window3D_ = desktop_.FindByTitle(title, kWindowSearchPatienceMs);
    return true;
}

bool VideoDevice::Open2D(const DeviceRequest& request) {
    sys::SurfaceWindowMode mode;
    mode.width = request.width;
    mode.height = request.height;
    mode.colourBits = request.colourBits;
    mode.fullscreen = request.fullscreen;
    if (!surfaceWindow_.Open(mode)) return false;
    // Only code 2 selects the older interface. Codes 1 and 3 both open the newer one and are
    // recorded as code 3.
    const bool version7 = request.code != kVersion2Code;
    std::string name = version7 ? "DXDD7" : "DXDD2";
    DeviceRequest opened = request;
    if (request.fullscreen) {
        // In fullscreen, the window's real depth replaces the request, giving names such as
        // "DXDD7,32BPP". A windowed open keeps the requested bits and the bare name.
        opened.colourBits = surfaceWindow_.OpenedBits();
        char bits[16];
        std::snprintf(bits, sizeof bits, ",%dBPP", opened.colourBits);
        name += bits;
    }
    Record(opened, version7 ? kVersion7Code : kVersion2Code, name);
    return true;
}

void VideoDevice::Record(const DeviceRequest& request, int32_t code, std::string name) {
    driverCode_ = code;
    driverName_ = std::move(name);
    width_ = request.width;
    height_ = request.height;
    colourBits_ = request.colourBits;
    fullscreen_ = request.fullscreen;
}

void VideoDevice::Close() {
    // The device is released first. The raw pointers below belong to it and are only cleared,
    // never freed here.
    device_.Reset();
    driver_ = nullptr;
    sceneManager_ = nullptr;
    gui_ = nullptr;
    collisionManager_ = nullptr;
    camera_ = nullptr;
    window3D_.reset();
    surfaceWindow_.Close();
    driverCode_ = 0;
    driverName_.clear();
    width_ = height_ = colourBits_ = 0;
    fullscreen_ = false;
    antiAlias_ = false;
    sceneOpen_ = false;
}

std::optional<sys::WindowPoint> VideoDevice::CentredOnDesktop(sys::DesktopSize desktop) const {
    if (desktop.width <= 0 || desktop.height <= 0) return std::nullopt;
    // Example: a 1920x1080 desktop and an 800x600 window give (560, 240).
    return sys::WindowPoint{desktop.width / 2 - width_ / 2, desktop.height / 2 - height_ / 2};
}

void VideoDevice::PlaceWindow(const std::string& caption, std::optional<sys::WindowPoint> saved) {
    if (Has3D()) {
        // The caption is set even in fullscreen, but only a windowed device with a found window is
        // moved. A saved position wins over centring.
        device_->setWindowCaption(Widened(caption).c_str());
        if (fullscreen_ || !window3D_) return;
        if (const auto where = saved ? saved : CentredOnDesktop(desktop_.WorkArea())) desktop_.Move(*window3D_, *where);
        device_->run();
    } else if (Has2D() && !fullscreen_) {
        if (const auto where = saved ? saved : CentredOnDesktop(surfaceWindow_.WorkArea())) surfaceWindow_.Move(*where);
    }
}

std::optional<sys::WindowPoint> VideoDevice::WindowPosition() {
    // Without the found 3D window there is no position to report.
    if (Has3D()) return window3D_ ? desktop_.Position(*window3D_) : std::nullopt;
    return surfaceWindow_.Position();
}

void VideoDevice::ShowCursor(bool shown) {
    if (Has3D() && device_->getCursorControl() != nullptr) device_->getCursorControl()->setVisible(shown);
    if (Has2D()) surfaceWindow_.ShowCursor(shown);
}

void VideoDevice::SetMipMaps(bool on) {
    if (driver_ != nullptr) driver_->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, on);
}

// Without a 3D device this always reports true, so a 2D device never stops the frame loop here.
bool VideoDevice::Run() { return !device_ || device_->run(); }

bool VideoDevice::PumpWindowMessages(InputReceiver& input) {
    if (!Has2D()) return true;
    const sys::DesktopSize client = surfaceWindow_.ClientSize();
    const auto position = surfaceWindow_.Position().value_or(sys::WindowPoint{});
    const bool sized = client.width > 0 && client.height > 0;
    // The scales map client pixels to device pixels. For example, a width of 800 drawn in a
    // 400-pixel client gives 2.0. A client with no size uses 1.
    input.SetClientPlacement(position.left, position.top,
                             sized ? static_cast<float>(width_) / static_cast<float>(client.width) : 1.0f,
                             sized ? static_cast<float>(height_) / static_cast<float>(client.height) : 1.0f);
    bool open = true;
    sys::WindowMessage message;
    while (surfaceWindow_.NextMessage(message)) {
        // A close message still lets the remaining messages drain into the input. Only the
        // returned flag reports it.
        if (message.kind == sys::WindowMessage::Kind::Close) open = false;
        input.OnWindowMessage(message);
    }
    return open;
}

void VideoDevice::BeginScene() {
    if (Has3D()) {
        // Clears both the back buffer and the depth buffer to the opaque clear colour.
        driver_->beginScene(true, true, irr::video::SColor(255, clearColour_.red, clearColour_.green, clearColour_.blue));
        sceneOpen_ = true;
    } else if (Has2D()) {
        surfaceWindow_.FillBack(Rgb(clearColour_));
        sceneOpen_ = true;
    }
}

void VideoDevice::DrawScene() {
    if (Has3D() && sceneOpen_) sceneManager_->drawAll();
}

void VideoDevice::DrawGui() {
    if (Has3D() && sceneOpen_) gui_->drawAll();
}

bool VideoDevice::EndScene() {
    if (!sceneOpen_) return false;
    sceneOpen_ = false;
    // The 3D path returns the driver's result. The 2D path presents and reports false.
    if (Has3D()) return driver_->endScene();
    surfaceWindow_.Present();
    return false;
}

void VideoDevice::DropPendingInput() {
    // This is the PendingInput hook that the input receiver's FlushInput uses to empty the queue.
    if (Has3D()) device_->clearSystemMessages();
    if (Has2D()) surfaceWindow_.DropPendingInput();
}

FrameImage VideoDevice::CaptureFrame() {
    FrameImage frame;
    if (Has3D()) {
        // The screenshot is adopted, so its reference is given back when shot leaves scope,
        // including on the early return.
        const IrrlichtRef<irr::video::IImage> shot = Adopt(driver_->createScreenShot());
        if (!shot) return frame;
        frame.width = static_cast<int>(shot->getDimension().Width);
        frame.height = static_cast<int>(shot->getDimension().Height);
        frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const irr::video::SColor c = shot->getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y));
                // Masks off alpha, keeping 0xRRGGBB to match the 2D path's pixels.
                frame.pixels[static_cast<size_t>(y * frame.width + x)] = c.color & 0xFFFFFF;
            }
        }
    } else if (Has2D()) {
        const sys::DesktopSize client = surfaceWindow_.ClientSize();
        frame.width = client.width;
        frame.height = client.height;
        frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) frame.pixels[static_cast<size_t>(y * frame.width + x)] = surfaceWindow_.FramePixel(x, y);
        }
    }
    // With no device open, the frame stays 0 by 0 with no pixels.
    return frame;
}

}  // namespace tavn
