#include "support/OpenGlDriverPin.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <set>
#include <string>

namespace tavn::test {
namespace {

// The paths of the modules loaded now.
std::set<std::string> LoadedModules() {
    std::set<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') static_cast<std::set<std::string>*>(found)->insert(info->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}

// Marks a loaded module to stay until the process ends.
void KeepLoaded(const std::string& path) {
    if (void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
}

// Asks the display for its frame-buffer configurations, as opening an OpenGL window does, which
// loads the driver; every module that loaded for it is kept. The connection stays open too: when
// the last one closes the display server resets, and a connection made meanwhile is refused.
Display* LoadAndKeepDriver() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    const std::set<std::string> before = LoadedModules();
    int count = 0;
    if (GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), nullptr, &count)) XFree(configs);
    for (const std::string& path : LoadedModules()) {
        if (!before.contains(path)) KeepLoaded(path);
    }
    return display;
}

}  // namespace

void KeepOpenGlDriverLoaded() { [[maybe_unused]] static Display* const connection = LoadAndKeepDriver(); }

}  // namespace tavn::test
