/*
 * Draws a clipped, stretched, mirrored or turned part of a 32-bit picture onto a 32-bit target
 * using cairo, and also turns a destination's corners for callers that need the screen area a draw
 * covers. PaintImage checks its inputs, has WindowOf find the whole texels the source rectangle
 * covers, and has CopyPicturePart copy those texels into a cairo surface with keying, gamma, tint
 * and premultiplication already applied. It then wraps the target's pixels in a second surface and
 * uses MapScreenToPicture to set the transform before painting. TurnCorners and TurnedBounds use
 * the same clockwise rotation about the same pivot as MapScreenToPicture.
 */
#include "render/CpuImageDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace tavn {
namespace {

// The number of radians in one degree; it turns the draw's angle into the radians that
// cairo_rotate and std::cos expect.
constexpr double kRadiansPerDegree = 0.0174532925;
// The amount TurnedBounds allows for floating-point error before it counts a corner as reaching
// into the next whole pixel.
constexpr double kRoundingError = 1e-4;  // pixels
constexpr uint32_t kRgbMask = 0x00FFFFFF;
constexpr int kLevels = 256;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextHandle = std::unique_ptr<cairo_t, ContextDeleter>;

// The picture's texels a draw reads: left, top, right, bottom.
struct TexelWindow {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Each colour level after gamma correction and the tint of one channel.
std::array<uint8_t, kLevels> ChannelLevels(float gamma, uint32_t tintChannel) {
    // Each channel gets its own 256-entry table, so the per-pixel loop does one lookup per channel
    // and no pow call.
    std::array<uint8_t, kLevels> levels{};
    for (int c = 0; c < kLevels; ++c) {
        double value = c / 255.0;
        // Example: with gamma 2 and full tint, level 128 gives 0.502 squared = 0.252, which is
        // stored as 64.
        if (gamma != 0) value = std::pow(value, static_cast<double>(gamma));
        // Example: with gamma 0 and a tint channel of 128, level 255 becomes 128/255 and is stored
        // as 128.
        value *= static_cast<double>(tintChannel) / 255.0;
        levels[static_cast<size_t>(c)] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    }
    return levels;
}

uint32_t Premultiplied(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    // Rounds to the nearest value instead of truncating: alpha 128 on red 255 gives
    // (32640+127)/255 = 128.
    auto times = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
    return (alpha << 24) | (times(red) << 16) | (times(green) << 8) | times(blue);
}

// The texels of the picture's part, keyed, gamma-corrected, tinted and premultiplied for cairo.
SurfaceHandle CopyPicturePart(const PixelBlock& picture, const TexelWindow& window, const CpuImageDraw& draw) {
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Only the window's texels are copied, so the surface's pixel (0,0) is texel (window.left,
    // window.top) of the picture.
    SurfaceHandle copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // The surface is flushed before its data is written directly, and marked dirty afterwards,
    // which is the order cairo requires for direct pixel access.
    cairo_surface_flush(copy.get());
    const auto red = ChannelLevels(draw.gamma, (draw.tint >> 16) & 0xFF);
    const auto green = ChannelLevels(draw.gamma, (draw.tint >> 8) & 0xFF);
    const auto blue = ChannelLevels(draw.gamma, draw.tint & 0xFF);
    unsigned char* data = cairo_image_surface_get_data(copy.get());
    const int stride = cairo_image_surface_get_stride(copy.get());
    for (int y = 0; y < height; ++y) {
        // picture.pitch is in bytes, so the row is found through a byte pointer and only then
        // offset by window.left in whole pixels.
        const auto* from = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(picture.pixels) +
                                                             static_cast<ptrdiff_t>(window.top + y) * picture.pitch) + window.left;
        auto* to = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = from[x];
            uint32_t alpha = picture.hasAlpha ? v >> 24 : 0xFF;
            // Keying replaces the picture's own alpha completely, so a keyed draw has only fully
            // transparent or fully opaque pixels.
            if (draw.keyed) alpha = (v & kRgbMask) == (draw.colourKey & kRgbMask) ? 0 : 0xFF;
            to[x] = Premultiplied(alpha, red[(v >> 16) & 0xFF], green[(v >> 8) & 0xFF], blue[v & 0xFF]);
        }
    }
    cairo_surface_mark_dirty(copy.get());
    return copy;
}

// The texels under the source rectangle, within the picture; empty when none.
TexelWindow WindowOf(const PixelBlock& picture, const CpuImageDraw& draw) {
    // The source is in picture pixels, while the stored picture can hold several texels per pixel.
    // Example: source left 3 to right 7 at 1.5 texels per pixel covers texels 4.5 to 10.5.
    const double left = std::min(draw.source.left, draw.source.right) * static_cast<double>(draw.texelsPerPixelX);
    const double right = std::max(draw.source.left, draw.source.right) * static_cast<double>(draw.texelsPerPixelX);
    const double top = std::min(draw.source.top, draw.source.bottom) * static_cast<double>(draw.texelsPerPixelY);
    const double bottom = std::max(draw.source.top, draw.source.bottom) * static_cast<double>(draw.texelsPerPixelY);
    TexelWindow window;
    // Rounding outward with floor and ceil keeps every partly covered texel, so the example window
    // runs from 4 to 11. Clamping keeps the window inside the picture, and the window is empty
    // when the source lies entirely outside it.
    window.left = std::clamp(static_cast<int>(std::floor(left)), 0, picture.width);
    window.right = std::clamp(static_cast<int>(std::ceil(right)), 0, picture.width);
    window.top = std::clamp(static_cast<int>(std::floor(top)), 0, picture.height);
    window.bottom = std::clamp(static_cast<int>(std::ceil(bottom)), 0, picture.height);
    return window;
}


// Moves the context's user space from the screen onto the picture's pixels.
void MapScreenToPicture(cairo_t* context, const CpuImageDraw& draw) {
    const PixelRect& d = draw.destination;
    const PixelRect& s = draw.source;
    // cairo applies these transforms to a point in the opposite order they are written: the
    // picture point is shifted by the source's top-left, scaled, moved to the destination, and
    // only then turned about the pivot.
    if (draw.angle != 0) {
        const double px = d.left + draw.pivotX;
        const double py = d.top + draw.pivotY;
        cairo_translate(context, px, py);
        // With the screen's y axis pointing down, a positive cairo angle turns clockwise on
        // screen.
        cairo_rotate(context, static_cast<double>(draw.angle) * kRadiansPerDegree);
        cairo_translate(context, -px, -py);
    }
    cairo_translate(context, d.left, d.top);
    // Example: a destination 100 wide showing a source 50 wide scales x by 2. A source or
    // destination whose width or height is negative gives a negative scale, which mirrors the
    // picture on that axis.
    cairo_scale(context, static_cast<double>(d.Width()) / s.Width(), static_cast<double>(d.Height()) / s.Height());
    cairo_translate(context, -s.left, -s.top);
}

}  // namespace

std::array<TurnedPoint, 4> TurnCorners(const PixelRect& d, float angle, int pivotX, int pivotY) {
    const double r = static_cast<double>(angle) * kRadiansPerDegree;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double px = d.left + pivotX;
    const double py = d.top + pivotY;
    std::array<TurnedPoint, 4> corners{TurnedPoint{static_cast<double>(d.left), static_cast<double>(d.top)},
                                       TurnedPoint{static_cast<double>(d.right), static_cast<double>(d.top)},
                                       TurnedPoint{static_cast<double>(d.right), static_cast<double>(d.bottom)},
                                       TurnedPoint{static_cast<double>(d.left), static_cast<double>(d.bottom)}};
    // With no turn the corners are returned exactly, including swapped sides.
    if (angle == 0) return corners;
    for (TurnedPoint& corner : corners) {
        const double dx = corner.x - px;
        const double dy = corner.y - py;
        // This is the standard rotation applied to y-down screen coordinates, which makes it
        // clockwise. Example: at 90 degrees about (0,0), the corner (10,0) moves to about (0,10),
        // straight below the pivot.
        corner = {px + dx * c - dy * s, py + dx * s + dy * c};
    }
    return corners;
}

PixelRect TurnedBounds(const PixelRect& d, float angle, int pivotX, int pivotY) {
    // With no turn, the bounds are the destination with its sides put in order, so a mirrored
    // destination still gives a rectangle of positive size.
    const PixelRect normal{std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right), std::max(d.top, d.bottom)};
    if (angle == 0) return normal;
    const std::array<TurnedPoint, 4> corners = TurnCorners(d, angle, pivotX, pivotY);
    double minX = corners[0].x, minY = corners[0].y, maxX = corners[0].x, maxY = corners[0].y;
    for (const TurnedPoint& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // Whole pixels the turn reaches only by rounding error are left out.
    auto down = [](double v) { return static_cast<int>(std::floor(v + kRoundingError)); };
    // Example: a maxX of 10.00000001 would round up to 11, but after subtracting the allowance it
    // rounds up to 10.
    auto up = [](double v) { return static_cast<int>(std::ceil(v - kRoundingError)); };
    return PixelRect{down(minX), down(minY), up(maxX), up(maxY)};
}

bool PaintImage(const PixelBlock& picture, const PixelBlock& target, int originX, int originY, const CpuImageDraw& draw) {
    if (picture.pixels == nullptr || target.pixels == nullptr) return false;
    // A zero size would make a scale in MapScreenToPicture divide by zero, so these draws are
    // refused first.
    if (draw.source.Width() == 0 || draw.source.Height() == 0 || draw.destination.Width() == 0 || draw.destination.Height() == 0) {
        return false;
    }
    if (draw.texelsPerPixelX <= 0 || draw.texelsPerPixelY <= 0) return false;
    const TexelWindow window = WindowOf(picture, draw);
    if (window.right <= window.left || window.bottom <= window.top) return false;
    const SurfaceHandle copy = CopyPicturePart(picture, window, draw);
    if (!copy) return false;
    const cairo_format_t format = target.hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    // The target's pixels are drawn into in place, with no copy. RGB24 makes cairo ignore the top
    // byte when the target has no alpha.
    SurfaceHandle screen(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.pixels), format, target.width,
                                                             target.height, target.pitch));
    if (cairo_surface_status(screen.get()) != CAIRO_STATUS_SUCCESS) return false;
    {
        ContextHandle context(cairo_create(screen.get()));
        cairo_t* cr = context.get();
        // Upright draws always use the nearest pixel and hard edges, whatever the draw's smooth
        // setting is.
        const bool smooth = draw.smooth && draw.angle != 0;
        cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        // Maps screen coordinates to target pixels, so the clip and destination below can be given
        // in screen coordinates.
        cairo_translate(cr, -originX, -originY);
        if (draw.clip != nullptr) {
            cairo_rectangle(cr, draw.clip->left, draw.clip->top, draw.clip->Width(), draw.clip->Height());
            cairo_clip(cr);
        }
        // The clip is set before the transform, so it stays a screen rectangle; the second clip
        // below is set after it and so is in picture pixels.
        MapScreenToPicture(cr, draw);
        const PixelRect& s = draw.source;
        // The window was rounded outward to whole texels, so this clip trims the copy back to
        // exactly the source rectangle.
        cairo_rectangle(cr, std::min(s.left, s.right), std::min(s.top, s.bottom), std::abs(s.Width()), std::abs(s.Height()));
        cairo_clip(cr);
        // Undoes the texel scale, so that one unit here is one texel of the copy.
        cairo_scale(cr, 1.0 / static_cast<double>(draw.texelsPerPixelX), 1.0 / static_cast<double>(draw.texelsPerPixelY));
        // Places the copy's origin at its own texel position within the picture.
        cairo_set_source_surface(cr, copy.get(), window.left, window.top);
        cairo_pattern_t* pattern = cairo_get_source(cr);
        // PAD repeats the edge texels instead of fading to transparent, so bilinear filtering does
        // not darken the borders of the window.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, std::clamp(static_cast<double>(draw.opacity), 0.0, 1.0));
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
    }
    // The context is destroyed before this flush, so every change has reached target.pixels when
    // the function returns.
    cairo_surface_flush(screen.get());
    return true;
}

}  // namespace tavn
