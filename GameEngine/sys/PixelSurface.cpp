/*
 * Wraps one SDL surface kept behind a void pointer, so callers never see SDL types. Create and
 * Free make and release it, and Lock and Unlock track a single lock flag. CopyKeyedTo hands the
 * stored colour key and a clip to SDL just before each copy, so this object, not the SDL surface,
 * holds the key between copies.
 */
#include "sys/PixelSurface.h"

#include <SDL.h>

#include <utility>

namespace tavn::sys {
namespace {

SDL_Surface* AsSurface(void* surface) { return static_cast<SDL_Surface*>(surface); }

SDL_Rect ToSdl(const PixelRect& r) { return SDL_Rect{r.left, r.top, r.Width(), r.Height()}; }

}  // namespace

PixelSurface::PixelSurface(PixelSurface&& other) noexcept { *this = std::move(other); }

PixelSurface& PixelSurface::operator=(PixelSurface&& other) noexcept {
    if (this == &other) return *this;
    Free();
    // The source is left without surface or lock, so its destructor frees nothing.
    surface_ = std::exchange(other.surface_, nullptr);
    withAlpha_ = other.withAlpha_;
    colourKey_ = other.colourKey_;
    locked_ = std::exchange(other.locked_, false);
    return *this;
}

bool PixelSurface::Create(int width, int height, bool withAlpha) {
    Free();
    // Free has already run, so a bad size or a failed creation leaves no surface.
    if (width <= 0 || height <= 0) return false;
    const Uint32 format = withAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_XRGB8888;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (surface == nullptr) return false;
    // With blending off, copies write the source's alpha instead of blending onto the target.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_FillRect(surface, nullptr, 0);
    surface_ = surface;
    withAlpha_ = withAlpha;
    colourKey_ = kNoKey;
    return true;
}

void PixelSurface::Free() {
    Unlock();
    if (surface_ != nullptr) SDL_FreeSurface(AsSurface(surface_));
    surface_ = nullptr;
}

int PixelSurface::Width() const { return surface_ == nullptr ? 0 : AsSurface(surface_)->w; }
int PixelSurface::Height() const { return surface_ == nullptr ? 0 : AsSurface(surface_)->h; }
int PixelSurface::Pitch() const { return surface_ == nullptr ? 0 : AsSurface(surface_)->pitch; }

uint32_t* PixelSurface::Pixels() {
    return surface_ == nullptr ? nullptr : static_cast<uint32_t*>(AsSurface(surface_)->pixels);
}

const uint32_t* PixelSurface::Pixels() const {
    return surface_ == nullptr ? nullptr : static_cast<const uint32_t*>(AsSurface(surface_)->pixels);
}

uint32_t* PixelSurface::Lock() {
    if (surface_ == nullptr) return nullptr;
    // Repeated Locks do not nest: one Unlock releases them all.
    if (!locked_) {
        if (SDL_LockSurface(AsSurface(surface_)) != 0) return nullptr;
        locked_ = true;
    }
    return Pixels();
}

void PixelSurface::Unlock() {
    if (locked_ && surface_ != nullptr) SDL_UnlockSurface(AsSurface(surface_));
    locked_ = false;
}

void PixelSurface::Fill(uint32_t value) {
    if (surface_ != nullptr) SDL_FillRect(AsSurface(surface_), nullptr, value);
}

bool PixelSurface::CopyKeyedTo(PixelSurface& target, const PixelRect& source, const PixelRect& destination,
                               const PixelRect* clip) const {
    if (surface_ == nullptr || target.surface_ == nullptr || &target == this) return false;
    if (source.Width() <= 0 || source.Height() <= 0 || destination.Width() <= 0 || destination.Height() <= 0) return false;
    SDL_Surface* from = AsSurface(surface_);
    SDL_Surface* to = AsSurface(target.surface_);
    if (colourKey_ == kNoKey) {
        SDL_SetColorKey(from, SDL_FALSE, 0);
    } else {
        // Only red, green and blue form the key, and only a key of exactly 0xFFFFFFFF disables it:
        // a key of 0x00FFFFFF still makes white pixels transparent.
        SDL_SetColorKey(from, SDL_TRUE, colourKey_ & 0x00FFFFFFu);
    }
    // SDL may rewrite the rectangles it is given, so local copies are passed rather than the
    // caller's.
    SDL_Rect sourceRect = ToSdl(source);
    SDL_Rect destinationRect = ToSdl(destination);
    const SDL_Rect clipRect = clip != nullptr ? ToSdl(*clip) : SDL_Rect{0, 0, to->w, to->h};
    SDL_SetClipRect(to, &clipRect);
    const bool sameSize = source.Width() == destination.Width() && source.Height() == destination.Height();
    const int result = sameSize ? SDL_BlitSurface(from, &sourceRect, to, &destinationRect)
                                : SDL_BlitScaled(from, &sourceRect, to, &destinationRect);
    // The clip is reset to the whole surface so it does not limit later drawing into the target.
    SDL_SetClipRect(to, nullptr);
    return result == 0;
}

}  // namespace tavn::sys
