// Drawing a part of a picture into 32-bit pixels on the processor, with cairo: stretched to its
// destination, mirrored where the source's sides are swapped, turned about a pivot (clockwise for
// positive angles), gamma-corrected, tinted, keyed and faded. It serves the drawing of images on
// the 2D device family and the turned or faded images of the 3D software renderers. Upright
// pictures take the nearest pixel, as a stretched copy does; turned ones are filtered and their
// edges smoothed unless the draw asks for the 3D drivers' hard texels.
#pragma once

#include "render/CImageLoader.h"

#include <array>
#include <cstdint>

namespace tavn {

// 32-bit pixels: 0xAARRGGBB with straight colour for a picture, or 0x00RRGGBB when `hasAlpha` is
// false; as a drawing target, `hasAlpha` means premultiplied colour (cairo's own form).
struct PixelBlock {
    uint32_t* pixels = nullptr;  // first pixel
    int width = 0;
    int height = 0;
    int pitch = 0;               // bytes per row
    bool hasAlpha = false;
};

// How the picture's part is drawn.
struct CpuImageDraw {
    PixelRect destination;             // screen rectangle before turning
    PixelRect source;                  // picture pixels; swapped sides mirror
    float angle = 0;                   // degrees, clockwise
    int pivotX = 0;                    // turning point from the destination's top-left
    int pivotY = 0;
    float opacity = 1;                 // multiplies every pixel's alpha
    uint32_t tint = 0xFFFFFF;          // multiplies red, green and blue
    float gamma = 0;                   // each colour c becomes c to the power gamma; 0: none
    bool keyed = true;                 // pixels of the key's colour are transparent, others opaque
    uint32_t colourKey = 0x00FF00FF;   // its red, green and blue
    const PixelRect* clip = nullptr;   // screen rectangle drawn within, or none
    bool smooth = true;                // turned pictures are filtered and their edges smoothed; else nearest pixels
    float texelsPerPixelX = 1;         // the picture's pixels are stored at this scale
    float texelsPerPixelY = 1;
};

// Draws over the target, whose first pixel sits at (originX, originY) on the screen. False when
// nothing could be drawn.
bool PaintImage(const PixelBlock& picture, const PixelBlock& target, int originX, int originY, const CpuImageDraw& draw);

// A point on the screen, in fractions of pixels.
struct TurnedPoint {
    double x = 0;
    double y = 0;
};

// The destination's corners (top-left, top-right, bottom-right, bottom-left) turned by `angle`
// degrees, clockwise, about its top-left plus the pivot.
std::array<TurnedPoint, 4> TurnCorners(const PixelRect& destination, float angle, int pivotX, int pivotY);

// The screen rectangle that holds the destination turned by `angle` degrees about the pivot.
PixelRect TurnedBounds(const PixelRect& destination, float angle, int pivotX, int pivotY);

}  // namespace tavn
