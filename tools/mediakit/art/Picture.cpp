/*
 * Wraps an ARGB32 cairo image surface and its context. Drawing goes through the context, while
 * Shade writes premultiplied pixels straight into the surface's memory, flushing first and marking
 * it dirty after so cairo sees the change. Reads flush, then turn premultiplied pixels into
 * straight alpha. PNG bytes come from cairo's stream writer, and Targa bytes are built by hand
 * from Pixels(); both writers pass the bytes to the sys file writer.
 */
#include "art/Picture.h"

#include "sys/FileIo.h"

#include <algorithm>

namespace wyndale::mediakit {
namespace {

constexpr uint8_t kTgaTrueColour = 2;
constexpr uint8_t kTgaBitsPerPixel = 32;
constexpr uint8_t kTgaTopFirstWithAlpha = 0x28;  // rows from the top, 8 alpha bits

// cairo's write callback: appends each chunk to the vector passed as closure and always reports
// success.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The context draws on the surface, so the destructor destroys the context before the surface.
Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cairo_(cairo_create(surface_)) {}

Picture::~Picture() {
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
}

void Picture::Shade(const std::function<Colour(double, double)>& colour) {
    // Flushing makes pending cairo drawing land in memory before it is overwritten; the data
    // pointer is null when the surface is in an error state.
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    if (data == nullptr) return;
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // Rows are indexed by cairo's stride, which can be wider than width times 4.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            // Samples the pixel centre: for width 4, x=0 gives u=0.125.
            const Colour c = colour((x + 0.5) / width_, (y + 0.5) / height_);
            const double alpha = std::clamp(c.alpha, 0.0, 1.0);
            // The surface holds premultiplied channels: red 1.0 at alpha 0.5 gives 1*0.5*255+0.5 =
            // 128, and alpha is also 128.
            auto byte = [&](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * alpha * 255 + 0.5); };
            row[x] = (static_cast<uint32_t>(alpha * 255 + 0.5) << 24) | (byte(c.red) << 16) | (byte(c.green) << 8) | byte(c.blue);
        }
    }
    // Tells cairo its memory was changed outside it, so later drawing does not use stale data.
    cairo_surface_mark_dirty(surface_);
}

uint32_t Picture::Straight(uint32_t premultiplied) {
    const uint32_t alpha = premultiplied >> 24;
    if (alpha == 0) return 0;
    auto channel = [&](int shift) {
        const uint32_t c = (premultiplied >> shift) & 0xFF;
        // Undoes premultiplying with rounding and caps at 255: c=128 and alpha=128 give
        // (32640+64)/128 = 255. Zero alpha returns 0 before any division.
        const uint32_t straight = (c * 255 + alpha / 2) / alpha;
        return (straight > 255 ? 255u : straight) << shift;
    };
    return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

const uint32_t* Picture::Row(int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    if (data == nullptr) return nullptr;
    // No bounds check; Pixel and Pixels keep y within the height.
    return reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
}

uint32_t Picture::Pixel(int x, int y) const {
    // Coordinates outside the picture read as 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint32_t* row = Row(y);
    return row == nullptr ? 0 : Straight(row[x]);
}

std::vector<uint32_t> Picture::Pixels() const {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x) pixels.push_back(row == nullptr ? 0 : Straight(row[x]));
    }
    return pixels;
}

std::vector<uint8_t> Picture::PngBytes() const {
    std::vector<uint8_t> bytes;
    cairo_surface_flush(surface_);
    // Partial output is discarded on failure, so an empty vector means failure, which WritePng
    // checks.
    if (cairo_surface_write_to_png_stream(surface_, AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    return bytes;
}

std::vector<uint8_t> Picture::TgaBytes() const {
    // 18-byte header; fields left at zero mean no image ID and no colour map. Width and height go
    // low byte first.
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = kTgaTrueColour;
    bytes[12] = static_cast<uint8_t>(width_ & 0xFF);
    bytes[13] = static_cast<uint8_t>(width_ >> 8);
    bytes[14] = static_cast<uint8_t>(height_ & 0xFF);
    bytes[15] = static_cast<uint8_t>(height_ >> 8);
    bytes[16] = kTgaBitsPerPixel;
    bytes[17] = kTgaTopFirstWithAlpha;
    // Targa stores each pixel as blue, green, red, alpha with straight alpha.
    for (uint32_t pixel : Pixels()) {
        bytes.push_back(static_cast<uint8_t>(pixel & 0xFF));          // blue
        bytes.push_back(static_cast<uint8_t>((pixel >> 8) & 0xFF));   // green
        bytes.push_back(static_cast<uint8_t>((pixel >> 16) & 0xFF));  // red
        bytes.push_back(static_cast<uint8_t>(pixel >> 24));           // alpha
    }
    return bytes;
}

bool Picture::WritePng(const std::string& path) const {
    const std::vector<uint8_t> bytes = PngBytes();
    return !bytes.empty() && tavn::sys::WriteFileAtomically(path, bytes);
}

// TgaBytes always has at least its header, so it is written without an emptiness check.
bool Picture::WriteTga(const std::string& path) const { return tavn::sys::WriteFileAtomically(path, TgaBytes()); }

}  // namespace wyndale::mediakit
