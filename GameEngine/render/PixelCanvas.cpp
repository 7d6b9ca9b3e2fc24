/*
 * Wraps engine-owned pixels in a cairo image surface and context. The constructor checks the
 * target: pixels present, a positive size, and a pitch that is a multiple of 4 and at least
 * cairo's stride. If any check fails, the canvas is not ready and the pixels are untouched.
 * Otherwise pixels with alpha are premultiplied in place before cairo sees them. The destructor
 * flushes and destroys cairo's objects, then turns those pixels back to straight colour. So the
 * pixels are premultiplied exactly while the canvas lives.
 */
#include "render/PixelCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>

namespace tavn {

namespace {

// Applies `change` to every pixel of the target.
template <typename Change>
void ForEachPixel(const PixelTarget& target, Change change) {
    for (int row = 0; row < target.height; ++row) {
        // The row offset is computed as ptrdiff_t, so pitch times row cannot overflow int on tall
        // images.
        auto* pixel = reinterpret_cast<uint32_t*>(target.pixels + static_cast<ptrdiff_t>(row) * target.pitch);
        for (int column = 0; column < target.width; ++column) pixel[column] = change(pixel[column]);
    }
}

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Rounds to nearest. Example: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
uint32_t Premultiplied(uint32_t pixel) {
    const uint32_t alpha = Channel(pixel, 24);
    if (alpha == 0xFF) return pixel;
    auto scale = [&](int shift) { return ((Channel(pixel, shift) * alpha + 127) / 255) << shift; };
    return (alpha << 24) | scale(16) | scale(8) | scale(0);
}

// This is the inverse, rounded and clamped to 255. Colour at alpha 0 cannot be recovered, so the
// pixel becomes 0. A round trip can lose precision: 100 at alpha 128 gives (25500 + 64) / 128 =
// 199, not 200.
uint32_t Straight(uint32_t pixel) {
    const uint32_t alpha = Channel(pixel, 24);
    if (alpha == 0xFF) return pixel;
    if (alpha == 0) return 0;
    auto scale = [&](int shift) { return std::min<uint32_t>(0xFF, (Channel(pixel, shift) * 255 + alpha / 2) / alpha) << shift; };
    return (alpha << 24) | scale(16) | scale(8) | scale(0);
}

}  // namespace

PixelCanvas::PixelCanvas(const PixelTarget& target) : target_(target) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0 || target.pitch < target.width * 4 ||
        target.pitch % 4 != 0) {
        return;
    }
    const cairo_format_t format = target.hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    // cairo may need a wider stride than width times 4, and the rows must be at least that far
    // apart.
    if (cairo_format_stride_for_width(format, target.width) > target.pitch) return;
    if (target.hasAlpha) Premultiply(target_);
    surface_ = cairo_image_surface_create_for_data(target.pixels, format, target.width, target.height, target.pitch);
    context_ = cairo_create(surface_);
    // On failure only the context is dropped. The surface stays and the destructor still converts
    // the pixels back.
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(context_);
        context_ = nullptr;
    }
}

PixelCanvas::~PixelCanvas() {
    if (surface_ == nullptr) return;
    if (context_ != nullptr) cairo_destroy(context_);
    // Flushing makes cairo's pending drawing reach the pixels before they are converted back.
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
    if (target_.hasAlpha) ForEachPixel(target_, Straight);
}

void PixelCanvas::Premultiply(const PixelTarget& target) { ForEachPixel(target, Premultiplied); }

std::array<double, 4> PixelCanvas::Components(uint32_t argb) {
    auto unit = [&](int shift) { return static_cast<double>((argb >> shift) & 0xFF) / 255.0; };
    // The result is ordered red, green, blue, alpha. Example: 0x80FF0000 gives {1, 0, 0, 128/255 ≈
    // 0.502}.
    return {unit(16), unit(8), unit(0), unit(24)};
}

void PixelCanvas::SetColour(cairo_t* context, uint32_t argb) {
    const auto [red, green, blue, alpha] = Components(argb);
    cairo_set_source_rgba(context, red, green, blue, alpha);
}

}  // namespace tavn
