/*
 * Implements SurfaceWindow over SDL2. Open starts the video subsystem once, creates a centred
 * window, and in full screen switches the display to a matching mode. It then creates the back
 * PixelSurface, which each frame is drawn into; Present blits that surface onto the window
 * surface. Input comes from SDL's event queue: FromEvent translates events into WindowMessage
 * values and drops those that carry no input. Open and Close create and release the window and
 * back surface together. While no window is open, most methods do nothing or return defaults.
 */
#include "sys/SurfaceWindow.h"

#include <SDL.h>

#include <cctype>

namespace tavn::sys {
namespace {

constexpr int kFallbackBits = 16;  // the depth tried when the display refuses the one asked for
// This one cap covers both loops of DropPendingInput together, so an endless flood of events
// cannot keep it running.
constexpr int kMaxDroppedMessages = 2048;

// SDL types stay inside this file. The class holds opaque pointers, and these casts recover the
// SDL types.
SDL_Window* AsWindow(void* window) { return static_cast<SDL_Window*>(window); }
SDL_Surface* AsSurface(void* surface) { return static_cast<SDL_Surface*>(surface); }

uint8_t KeyCharacter(const SDL_Keysym& key) {
    // Only keysyms 1 to 127 become characters; every other key gives 0.
    if (key.sym <= 0 || key.sym >= 128) return 0;
    const auto character = static_cast<uint8_t>(key.sym);
    const bool shifted = (key.mod & KMOD_SHIFT) != 0;
    // Shift raises only lowercase letters: Shift with 'a' gives 'A', but Shift with '1' stays '1'.
    return shifted && std::islower(character) ? static_cast<uint8_t>(std::toupper(character)) : character;
}

bool FromMouseButton(const SDL_MouseButtonEvent& button, bool down, WindowMessage& message) {
    using Kind = WindowMessage::Kind;
    if (button.button == SDL_BUTTON_LEFT) {
        message.kind = down ? Kind::LeftDown : Kind::LeftUp;
    } else if (button.button == SDL_BUTTON_RIGHT) {
        message.kind = down ? Kind::RightDown : Kind::RightUp;
    } else {
        // The middle button and any extra buttons make no message.
        return false;
    }
    message.x = button.x;
    message.y = button.y;
    return true;
}

// The message an event makes, or false for an event that carries no input.
bool FromEvent(const SDL_Event& event, WindowMessage& message) {
    using Kind = WindowMessage::Kind;
    // The message is reset first so that fields from an earlier message never carry into this one.
    message = WindowMessage{};
    switch (event.type) {
        case SDL_QUIT: message.kind = Kind::Close; return true;
        case SDL_WINDOWEVENT:
            message.kind = Kind::Close;
            // The kind is set before the test, but only a close request counts. Other window
            // events return false and are skipped.
            return event.window.event == SDL_WINDOWEVENT_CLOSE;
        case SDL_MOUSEMOTION:
            message.kind = Kind::PointerMoved;
            message.x = event.motion.x;
            message.y = event.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN: return FromMouseButton(event.button, true, message);
        case SDL_MOUSEBUTTONUP: return FromMouseButton(event.button, false, message);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            message.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            message.key = KeyCharacter(event.key.keysym);
            message.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            message.control = (event.key.keysym.mod & KMOD_CTRL) != 0;
            return true;
        default: return false;
    }
}

// The video subsystem starts once and stays for the rest of the process: stopping it unloads the
// display libraries it loaded, and with them the record of what they still hold. Only a real
// display will do: the library's off-screen stand-ins show nothing to a player.
bool StartVideo() {
    // A failed start leaves started false, so the next Open tries again.
    static bool started = false;
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool display = driver != nullptr && (SDL_strcmp(driver, "x11") == 0 || SDL_strcmp(driver, "wayland") == 0);
    // A driver without a real display is shut down again, which leaves the subsystem stopped as
    // before.
    if (!display) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    started = display;
    return started;
}

}  // namespace

bool SurfaceWindow::Open(const SurfaceWindowMode& mode) {
    Close();
    // Close runs first, so reopening with a new mode releases the old window even if this call
    // then fails.
    if (mode.width <= 0 || mode.height <= 0) return false;
    if (!StartVideo()) return false;
    const Uint32 flags = mode.fullscreen ? SDL_WINDOW_FULLSCREEN : 0;
    window_ = SDL_CreateWindow(mode.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.width,
                               mode.height, flags);
    // The depth is stored as asked. SetFullscreenMode replaces it with the depth the display
    // actually took, so a windowed Open reports the depth that was asked for.
    openedBits_ = mode.colourBits;
    if (window_ == nullptr || (mode.fullscreen && !SetFullscreenMode(mode))) {
        Close();
        return false;
    }
    // The window surface is requested here so that Present and FramePixel will find it. Any
    // failure closes everything opened so far.
    if (!back_.Create(mode.width, mode.height, false) || SDL_GetWindowSurface(AsWindow(window_)) == nullptr) {
        Close();
        return false;
    }
    return true;
}

bool SurfaceWindow::SetFullscreenMode(const SurfaceWindowMode& mode) {
    const int display = SDL_GetWindowDisplayIndex(AsWindow(window_));
    // Each depth is tried against every display mode, and the first exact match of width, height
    // and depth that SDL accepts wins. For example, 800x600 asked at 32 bits with no such mode
    // falls back to 800x600 at 16 bits, and OpenedBits then reports 16.
    for (const int bits : {mode.colourBits, kFallbackBits}) {
        for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
            SDL_DisplayMode offered{};
            // A mode entry that cannot be read is skipped rather than ending the search.
            if (SDL_GetDisplayMode(display, i, &offered) != 0) continue;
            if (offered.w != mode.width || offered.h != mode.height ||
                static_cast<int>(SDL_BITSPERPIXEL(offered.format)) != bits) {
                continue;
            }
            if (SDL_SetWindowDisplayMode(AsWindow(window_), &offered) == 0) {
                openedBits_ = bits;
                return true;
            }
        }
    }
    // If no mode matches at either depth, Open fails.
    return false;
}

void SurfaceWindow::Close() {
    back_.Free();
    if (window_ != nullptr) SDL_DestroyWindow(AsWindow(window_));
    window_ = nullptr;
}

std::optional<WindowPoint> SurfaceWindow::Position() const {
    if (window_ == nullptr) return std::nullopt;
    WindowPoint point;
    SDL_GetWindowPosition(AsWindow(window_), &point.left, &point.top);
    return point;
}

void SurfaceWindow::Move(WindowPoint where) {
    if (window_ != nullptr) SDL_SetWindowPosition(AsWindow(window_), where.left, where.top);
}

DesktopSize SurfaceWindow::ClientSize() const {
    DesktopSize size;
    // With no window, the size keeps the defaults of DesktopSize.
    if (window_ != nullptr) SDL_GetWindowSize(AsWindow(window_), &size.width, &size.height);
    return size;
}

DesktopSize SurfaceWindow::WorkArea() const {
    SDL_Rect area{};
    // Without a window the first display is used, and a failure gives an empty DesktopSize.
    const int display = window_ == nullptr ? 0 : SDL_GetWindowDisplayIndex(AsWindow(window_));
    if (SDL_GetDisplayUsableBounds(display, &area) != 0) return {};
    return DesktopSize{area.w, area.h};
}

// The cursor setting is global to SDL, so it applies even when no window is open.
void SurfaceWindow::ShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void SurfaceWindow::FillBack(uint32_t rgb) {
    back_.Fill(rgb);
}

void SurfaceWindow::Present() {
    if (window_ == nullptr || !back_.Exists()) return;
    SDL_Surface* primary = SDL_GetWindowSurface(AsWindow(window_));
    if (primary == nullptr) return;
    // SDL converts between the back surface's format and the window surface's format during the
    // blit. Null rectangles mean the whole surface, placed at the origin.
    SDL_BlitSurface(AsSurface(back_.Handle()), nullptr, primary, nullptr);
    SDL_UpdateWindowSurface(AsWindow(window_));
}

uint32_t* SurfaceWindow::BackPixels() { return back_.Pixels(); }

int SurfaceWindow::BackPitch() const { return back_.Pitch(); }

uint32_t SurfaceWindow::FramePixel(int x, int y) const {
    SDL_Surface* primary = window_ == nullptr ? nullptr : SDL_GetWindowSurface(AsWindow(window_));
    // A coordinate out of range, or a closed window, gives 0, the same value as a black pixel.
    if (primary == nullptr || x < 0 || y < 0 || x >= primary->w || y >= primary->h) return 0;
    const auto* row = static_cast<const uint8_t*>(primary->pixels) + static_cast<ptrdiff_t>(y) * primary->pitch;
    uint32_t pixel = 0;
    const int bytes = primary->format->BytesPerPixel;
    // Bytes are put together from the highest address down, which reads them as a little-endian
    // value. For example, bytes 0x11, 0x22, 0x33 in a 3-byte pixel give 0x332211.
    for (int i = bytes - 1; i >= 0; --i) pixel = (pixel << 8) | row[x * bytes + i];
    Uint8 red = 0, green = 0, blue = 0;
    // SDL_GetRGB decodes the raw value by the surface's format, and the channels are then repacked
    // as 0xRRGGBB.
    SDL_GetRGB(pixel, primary->format, &red, &green, &blue);
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
}

bool SurfaceWindow::NextMessage(WindowMessage& message) {
    if (window_ == nullptr) return false;
    SDL_Event event;
    // Events that make no message are thrown away while looking. One call can therefore consume
    // many events, but it returns after the first one that counts.
    while (SDL_PollEvent(&event) != 0) {
        if (FromEvent(event, message)) return true;
    }
    return false;
}

void SurfaceWindow::DropPendingInput() {
    if (window_ == nullptr) return;
    // Pumping first moves input the system has already delivered into SDL's queue, so that input
    // is dropped too.
    SDL_PumpEvents();
    SDL_Event events[64];
    int dropped = 0;
    while (dropped < kMaxDroppedMessages) {
        // Takes events from the mouse type range, motion through wheel, at most 64 at a time.
        const int count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
        if (count <= 0) break;
        dropped += count;
    }
    while (dropped < kMaxDroppedMessages) {
        // Then takes the keyboard range, key down through text input. Quit and window events stay
        // queued for NextMessage.
        const int count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT);
        if (count <= 0) break;
        dropped += count;
    }
}

}  // namespace tavn::sys
