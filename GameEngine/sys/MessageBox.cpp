/*
 * Shows an SDL error box when a display variable is set, and falls back to standard error when
 * there is none or SDL fails to show it.
 */
#include "sys/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace tavn::sys {
namespace {

bool HasDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

}  // namespace

void ShowBlockingMessage(const std::string& caption, const std::string& text) {
    if (HasDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0) {
        return;
    }
    std::fprintf(stderr, "%s: %s", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace tavn::sys
