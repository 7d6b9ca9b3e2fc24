// Drawing with cairo straight into pixels the engine owns: 32-bit pixels, 0xAARRGGBB in memory
// order of the machine, rows `pitch` bytes apart. Pixels with alpha hold straight (not
// premultiplied) colour, as textures and pictures do; the canvas premultiplies them while cairo
// draws and turns them back when it closes. Pixels without alpha are drawn as opaque RGB.
#pragma once

#include "render/CairoTypes.h"

#include <array>
#include <cstdint>

namespace tavn {

struct PixelTarget {
    uint8_t* pixels = nullptr;  // first pixel
    int width = 0;              // pixels per row
    int height = 0;             // rows
    int pitch = 0;              // bytes per row
    bool hasAlpha = true;       // 32-bit ARGB (true) or 32-bit RGB (false)
};

class PixelCanvas {
public:
    explicit PixelCanvas(const PixelTarget& target);
    ~PixelCanvas();  // finishes drawing and leaves straight colour in the pixels
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    bool IsReady() const { return context_ != nullptr; }
    cairo_t* Context() const { return context_; }  // draws into the target; none when not ready

    // Sets the source to the colour 0xAARRGGBB.
    static void SetColour(cairo_t* context, uint32_t argb);
    // The colour 0xAARRGGBB as red, green, blue and alpha from 0 to 1.
    static std::array<double, 4> Components(uint32_t argb);
    // Turns straight pixels with alpha into the premultiplied pixels cairo reads.
    static void Premultiply(const PixelTarget& target);

private:
    PixelTarget target_;                 // the pixels drawn into
    cairo_surface_t* surface_ = nullptr; // cairo's view of them
    cairo_t* context_ = nullptr;         // the drawing context
};

}  // namespace tavn
