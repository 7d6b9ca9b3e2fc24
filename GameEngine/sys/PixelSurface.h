// A surface of the 2D device family: a block of 32-bit pixels in system memory (0xAARRGGBB, or
// 0x00RRGGBB for a surface without alpha, rows Pitch bytes apart) with a colour key. Images keep
// their pictures in such surfaces and are copied into the window's back surface, keyed and
// stretched when the sizes differ. Hides every SDL call.
#pragma once

#include "sys/PixelRect.h"

#include <cstdint>

namespace tavn::sys {

class PixelSurface {
public:
    static constexpr uint32_t kNoKey = 0xFFFFFFFF;  // no pixel is transparent

    PixelSurface() = default;
    ~PixelSurface() { Free(); }
    PixelSurface(PixelSurface&& other) noexcept;
    PixelSurface& operator=(PixelSurface&& other) noexcept;
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    // Makes a surface of the size with every pixel zero; false (and no surface) on failure.
    bool Create(int width, int height, bool withAlpha);
    void Free();

    bool Exists() const { return surface_ != nullptr; }
    bool HasAlpha() const { return withAlpha_; }
    int Width() const;
    int Height() const;
    int Pitch() const;       // bytes per row
    uint32_t* Pixels();      // first pixel, or null without a surface
    const uint32_t* Pixels() const;
    uint32_t* Lock();        // first pixel, held until Unlock; null without a surface
    void Unlock();
    bool IsLocked() const { return locked_; }

    void SetColourKey(uint32_t key) { colourKey_ = key; }  // its red, green and blue are skipped by copies
    uint32_t ColourKey() const { return colourKey_; }
    void Fill(uint32_t value);

    // Copies the source part into the target part, skipping keyed pixels and stretching when the
    // sizes differ, within the target's clip when given. False when nothing could be copied.
    bool CopyKeyedTo(PixelSurface& target, const PixelRect& source, const PixelRect& destination,
                     const PixelRect* clip = nullptr) const;

    void* Handle() const { return surface_; }  // for the other surface layers of this folder

private:
    void* surface_ = nullptr;    // the pixels, or none
    bool withAlpha_ = false;     // 0xAARRGGBB, or 0x00RRGGBB
    uint32_t colourKey_ = kNoKey;
    bool locked_ = false;        // a Lock is held
};

}  // namespace tavn::sys
