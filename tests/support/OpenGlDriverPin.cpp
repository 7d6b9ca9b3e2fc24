#include "support/OpenGlDriverPin.h"

#include "sys/SharedLibrary.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <set>
#include <string>

namespace tavn::test {
namespace {

// Asks the display for its frame-buffer configurations, as opening an OpenGL window does, which
// loads the driver; every module that loaded for it is kept. The connection stays open too: when
// the last one closes the display server resets, and a connection made meanwhile is refused.
Display* LoadAndKeepDriver() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    const std::set<std::string> before = sys::LoadedModules();
    int count = 0;
    if (GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), nullptr, &count)) XFree(configs);
    sys::KeepModulesLoadedSince(before);
    return display;
}

}  // namespace

void KeepOpenGlDriverLoaded() { [[maybe_unused]] static Display* const connection = LoadAndKeepDriver(); }

}  // namespace tavn::test
