// The window and surfaces of the 2D device family: a window whose client area is the primary
// surface, and an off-screen back surface of the device size in 32-bit XRGB that the frame is
// drawn into and presented from. Also delivers the window's input messages. Hides every SDL call.
#pragma once

#include "sys/DesktopWindows.h"
#include "sys/PixelSurface.h"
#include "sys/WindowMessage.h"

#include <cstdint>
#include <string>

namespace tavn::sys {

struct SurfaceWindowMode {
    int width = 0;          // client and back surface size, pixels
    int height = 0;
    int colourBits = 32;    // display depth asked for in full screen
    bool fullscreen = false;
    std::string caption;    // window title
};

class SurfaceWindow {
public:
    SurfaceWindow() = default;
    ~SurfaceWindow() { Close(); }
    SurfaceWindow(const SurfaceWindow&) = delete;
    SurfaceWindow& operator=(const SurfaceWindow&) = delete;

    // Opens the window and both surfaces. In full screen the display takes the mode of the size and
    // depth, or of 16 bits when the depth is refused; OpenedBits then tells which.
    bool Open(const SurfaceWindowMode& mode);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    int OpenedBits() const { return openedBits_; }

    std::optional<WindowPoint> Position() const;  // outer top-left on the desktop
    void Move(WindowPoint where);
    DesktopSize ClientSize() const;
    DesktopSize WorkArea() const;  // the desktop's usable area
    void ShowCursor(bool shown);

    void FillBack(uint32_t rgb);  // the back surface, all of it, in 0xRRGGBB
    void Present();               // the back surface onto the window
    uint32_t* BackPixels();       // first pixel of the back surface, rows BackPitch bytes apart
    int BackPitch() const;
    PixelSurface& Back() { return back_; }  // the surface each frame is drawn into
    uint32_t FramePixel(int x, int y) const;  // 0xRRGGBB of the window's client area as presented

    bool NextMessage(WindowMessage& message);  // the next pending input message; false when none
    void DropPendingInput();                   // removes pending pointer and key messages

private:
    bool SetFullscreenMode(const SurfaceWindowMode& mode);

    void* window_ = nullptr;   // the window
    PixelSurface back_;        // the off-screen back surface
    int openedBits_ = 0;       // depth actually opened
};

}  // namespace tavn::sys
