/*
 * X11 window queries. Each DesktopWindows object opens one display connection when first used. A
 * title search walks the window tree down from the root. Position reads use the window's top-level
 * ancestor, which may be a window manager's frame.
 */
#include "sys/DesktopWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace tavn::sys {
namespace {

constexpr int kSearchDepth = 3;  // a window manager may nest a client window inside its frame
constexpr auto kSearchPause = std::chrono::milliseconds(2);  // between searches for a late title

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// XFetchName gives 0 or a null name for a window without a title; a name it returns is freed with
// XFree.
bool TitleIs(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
    const bool same = title == name;
    XFree(name);
    return same;
}

// Checks all children of parent before going deeper, so a match nearer the root wins; depth 3
// reaches the root's great-grandchildren.
std::optional<Window> Search(Display* display, Window parent, const std::string& title, int depth) {
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (TitleIs(display, children[i], title)) found = children[i];
    }
    for (unsigned int i = 0; i < count && !found && depth > 1; ++i) {
        found = Search(display, children[i], title, depth - 1);
    }
    // The child list from XQueryTree belongs to the caller and is freed here after every
    // successful query.
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

bool DisplayAvailable() { return std::getenv("DISPLAY") != nullptr; }

void PrepareDisplayForThreads() {
    static std::once_flag once;
    std::call_once(once, [] { XInitThreads(); });
}

std::string DesktopWindows::UniqueTitle() {
    static std::atomic<unsigned> serial{0};
    // The process id sets titles of different processes apart, and the atomic serial sets calls
    // within one process apart, even across threads.
    return "Tavn window " + std::to_string(getpid()) + "-" + std::to_string(serial++);
}

bool DesktopWindows::Connect() {
    // Opens only when no connection exists yet and DISPLAY is set; a failed open is tried again on
    // the next call.
    if (display_ == nullptr && DisplayAvailable()) display_ = XOpenDisplay(nullptr);
    return display_ != nullptr;
}

DesktopWindows::~DesktopWindows() {
    if (display_ != nullptr) XCloseDisplay(AsDisplay(display_));
}

std::optional<DesktopWindows::WindowId> DesktopWindows::FindByTitle(const std::string& title, int patienceMs) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    for (;;) {
        if (Connect()) {
            Display* display = AsDisplay(display_);
            // XSync waits until the server has handled every request sent so far, so the tree read
            // next is current.
            XSync(display, False);
            if (const auto found = Search(display, DefaultRootWindow(display), title, kSearchDepth)) return found;
        }
        // The check comes after a search, so a patience of 0 still gives one try; tries are 2 ms
        // apart.
        if (std::chrono::steady_clock::now() >= giveUp) return std::nullopt;
        std::this_thread::sleep_for(kSearchPause);
    }
}

DesktopWindows::WindowId DesktopWindows::TopLevel(WindowId window) {
    Display* display = AsDisplay(display_);
    Window current = window;
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // A failed query stops the walk at the window reached so far.
        if (XQueryTree(display, current, &root, &parent, &children, &count) == 0) return current;
        if (children != nullptr) XFree(children);
        // Stops at the root's child, which for a managed window is the manager's frame.
        if (parent == root || parent == 0) return current;
        current = parent;
    }
}

std::optional<WindowPoint> DesktopWindows::Position(WindowId window) {
    if (!Connect()) return std::nullopt;
    XWindowAttributes attributes{};
    // The coordinates are relative to the parent, which for the top-level ancestor is the root, so
    // they are desktop positions.
    if (XGetWindowAttributes(AsDisplay(display_), TopLevel(window), &attributes) == 0) return std::nullopt;
    return WindowPoint{attributes.x, attributes.y};
}

bool DesktopWindows::Move(WindowId window, WindowPoint where) {
    if (!Connect()) return false;
    Display* display = AsDisplay(display_);
    XMoveWindow(display, window, where.left, where.top);
    // XSync sends the move and waits for the server to handle it.
    XSync(display, False);
    return true;
}

DesktopSize DesktopWindows::WorkArea() {
    // Without a connection the size is 0 by 0.
    if (!Connect()) return {};
    Display* display = AsDisplay(display_);
    const int screen = DefaultScreen(display);
    return DesktopSize{DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

}  // namespace tavn::sys
