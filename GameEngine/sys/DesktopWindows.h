// The desktop's view of top-level windows made by others (the 3D library's window): finding one
// by its title, reading and setting where it sits, and the desktop's size. Also prepares the
// display connection for use from several threads. Hides every X11 call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavn::sys {

struct WindowPoint {
    int left = 0;  // pixels from the desktop's left edge
    int top = 0;   // pixels from its top edge
};

struct DesktopSize {
    int width = 0;   // pixels
    int height = 0;  // pixels
};

// True when a display is named in the environment.
bool DisplayAvailable();

// Makes the display library safe for several threads; must run before any other display call of
// the process and is done once.
void PrepareDisplayForThreads();

class DesktopWindows {
public:
    using WindowId = unsigned long;  // a window of the display

    DesktopWindows() = default;  // connects on first use
    ~DesktopWindows();           // disconnects
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    static std::string UniqueTitle();  // a title no other window of any process carries

    bool Connect();  // true once connected to the display named in the environment
    // A top-level window with that title; another program's title may reach the display a little
    // later than its request was sent, so the search goes on for up to patienceMs.
    std::optional<WindowId> FindByTitle(const std::string& title, int patienceMs = 0);
    std::optional<WindowPoint> Position(WindowId window);            // outer top-left on the desktop
    bool Move(WindowId window, WindowPoint where);                   // places the outer top-left
    DesktopSize WorkArea();                                          // the desktop's size

private:
    WindowId TopLevel(WindowId window);  // the ancestor that is a child of the desktop

    void* display_ = nullptr;  // the display connection, once made
};

}  // namespace tavn::sys
