// The game's window and rendering device, of one of two families chosen by the driver code:
// 3D devices (codes 4 to 9) through the 3D library's drivers, and 2D devices (codes 1 to 3) on a
// window with a primary and an off-screen back surface. It places the window, keeps the clear
// colour, begins and ends the scene, and reads a drawn frame back.
//
// 3D driver table, tried in this order for code 4 and looked up by code for codes 5 to 9:
// "D3D9" (5) and "D3D8" (6), never available here; "OpenGL" (7); "Software#1" (9, Burning's
// renderer); "Software#2" (8, the basic renderer).
#pragma once

#include "core/InputReceiver.h"
#include "core/IrrlichtApi.h"
#include "core/IrrlichtRef.h"
#include "sys/DesktopWindows.h"
#include "sys/SurfaceWindow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavn {

struct DeviceRequest {
    int32_t code = 0;           // video driver code 1 to 9
    int32_t width = 0;          // device size, pixels
    int32_t height = 0;
    int32_t colourBits = 32;    // bits per pixel
    bool fullscreen = false;
    int32_t reserved = 0;       // not used
    bool antiAlias = false;     // 3D: ask for anti-aliasing
    bool stencilBuffer = false; // 3D: ask for a stencil buffer
    bool manageWindow = true;   // title, place and show the window
    bool doubleBuffer = true;   // 3D: draw into a back buffer (test devices draw to the front)
};

// A frame read back from the device: 0xRRGGBB pixels, row after row.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : pixels[static_cast<size_t>(y * width + x)];
    }
};

struct ClearColour {
    uint8_t red = 0x4B;    // the engine's frame background: red 0x4B, green 0x4B, blue 0xFF
    uint8_t green = 0x4B;
    uint8_t blue = 0xFF;
};

class VideoDevice final : public PendingInput {
public:
    static constexpr uint32_t kTransparentColour = 0xFF00FF;  // the 2D colour key, magenta

    VideoDevice() = default;
    ~VideoDevice() override { Close(); }
    VideoDevice(const VideoDevice&) = delete;
    VideoDevice& operator=(const VideoDevice&) = delete;

    // Opens the device of the request's code with the input receiver fed by its window; false when
    // no row of the code opens.
    bool Open(const DeviceRequest& request, InputReceiver& input);
    void Close();  // releases the device and the window

    bool Has3D() const { return static_cast<bool>(device_); }
    bool Has2D() const { return surfaceWindow_.IsOpen(); }
    int32_t DriverCode() const { return driverCode_; }  // 1 to 9, 0 when closed
    const std::string& DriverName() const { return driverName_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t ColourBits() const { return colourBits_; }
    bool Fullscreen() const { return fullscreen_; }
    bool AntiAliasInEffect() const { return antiAlias_; }

    // Titles the window and places it: centred on the desktop, or at `saved` (outer top-left).
    void PlaceWindow(const std::string& caption, std::optional<sys::WindowPoint> saved);
    std::optional<sys::WindowPoint> WindowPosition();
    void ShowCursor(bool shown);
    void SetMipMaps(bool on);
    void SetClearColour(ClearColour colour) { clearColour_ = colour; }
    ClearColour GetClearColour() const { return clearColour_; }

    bool Run();              // 3D: lets the device dispatch its window's events; false when it stopped
    // 2D: hands every pending window message to the input receiver; false on a close request.
    bool PumpWindowMessages(InputReceiver& input);
    void BeginScene();       // clears the frame to the clear colour
    void DrawScene();        // 3D: the scene
    void DrawGui();          // 3D: the GUI environment
    bool EndScene();         // shows the frame; true when a 3D frame was drawn
    void DropPendingInput() override;

    FrameImage CaptureFrame();  // the frame as drawn

    irr::IrrlichtDevice* Device() const { return device_.Get(); }
    irr::video::IVideoDriver* Driver() const { return driver_; }
    irr::scene::ISceneManager* SceneManager() const { return sceneManager_; }
    irr::gui::IGUIEnvironment* Gui() const { return gui_; }
    irr::scene::ISceneCollisionManager* CollisionManager() const { return collisionManager_; }
    irr::scene::ICameraSceneNode* Camera() const { return camera_; }
    sys::SurfaceWindow& Surfaces() { return surfaceWindow_; }

private:
    bool Open3D(const DeviceRequest& request, InputReceiver& input);
    bool Open2D(const DeviceRequest& request);
    bool TryDriverRow(const DeviceRequest& request, irr::video::E_DRIVER_TYPE type, InputReceiver& input);
    std::optional<sys::WindowPoint> CentredOnDesktop(sys::DesktopSize desktop) const;
    void Record(const DeviceRequest& request, int32_t code, std::string name);

    IrrlichtRef<irr::IrrlichtDevice> device_;              // the 3D device, or none
    irr::video::IVideoDriver* driver_ = nullptr;           // its video driver
    irr::scene::ISceneManager* sceneManager_ = nullptr;    // its scene
    irr::gui::IGUIEnvironment* gui_ = nullptr;             // its GUI environment
    irr::scene::ISceneCollisionManager* collisionManager_ = nullptr;  // touch rays against nodes
    irr::scene::ICameraSceneNode* camera_ = nullptr;       // the camera
    std::optional<sys::DesktopWindows::WindowId> window3D_;  // the 3D device's window on the desktop
    sys::DesktopWindows desktop_;                          // finds and places the 3D window
    sys::SurfaceWindow surfaceWindow_;                     // the 2D window and surfaces
    int32_t driverCode_ = 0;                               // code opened, 0 when closed
    std::string driverName_;                               // "OpenGL 32bpp", "DXDD7", ...
    int32_t width_ = 0;                                    // size opened
    int32_t height_ = 0;
    int32_t colourBits_ = 0;                               // depth opened
    bool fullscreen_ = false;                              // as opened
    bool antiAlias_ = false;                               // the 3D device really anti-aliases
    bool sceneOpen_ = false;                               // a scene was begun and not yet ended
    ClearColour clearColour_;                              // each frame's background
};

}  // namespace tavn
