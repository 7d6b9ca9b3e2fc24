#include "art/EffectPainter.h"

#include "art/Noise.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <numbers>

namespace mediakit {
namespace {

constexpr int kSize = 128;

// Writes straight colour and alpha per pixel from the function of (x, y) in -1..1.
void Glow(Picture& picture, const std::function<void(double, double, double&, double&, double&, double&)>& light) {
    cairo_surface_t* surface = cairo_get_target(picture.Cairo());
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.Width(); ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            light(2.0 * (x + 0.5) / picture.Width() - 1, 2.0 * (y + 0.5) / picture.Height() - 1, r, g, b, a);
            a = std::clamp(a, 0.0, 1.0);
            auto byte = [&](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * a * 255 + 0.5); };
            row[x] = (static_cast<uint32_t>(a * 255 + 0.5) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

std::unique_ptr<Picture> EffectPainter::Flame(bool yellow) {
    auto picture = std::make_unique<Picture>(kSize, kSize);
    const Noise flicker(yellow ? 811 : 812, 8);
    Glow(*picture, [&](double x, double y, double& r, double& g, double& b, double& a) {
        // a tongue: narrow at the top, round at the bottom
        const double width = 0.55 * (1.0 - 0.45 * (y < 0 ? -y : 0));
        const double wobble = 0.15 * (flicker.At(static_cast<float>((y + 1) * 3), 0.5f) - 0.5);
        const double d = std::hypot((x - wobble) / width, (y + 0.1) / 0.9);
        const double heat = std::clamp(1.0 - d, 0.0, 1.0);
        r = 1.0;
        g = yellow ? 0.55 + 0.45 * heat : 0.25 + 0.7 * heat * heat;
        b = yellow ? 0.15 + 0.6 * heat * heat : 0.05 + 0.5 * std::pow(heat, 3.0);
        a = std::pow(heat, 0.8);
    });
    return picture;
}

std::unique_ptr<Picture> EffectPainter::Smoke() {
    auto picture = std::make_unique<Picture>(kSize, kSize);
    const Noise puff(821, 8);
    Glow(*picture, [&](double x, double y, double& r, double& g, double& b, double& a) {
        const double d = std::hypot(x, y);
        const double cloud = puff.Fractal(static_cast<float>((x + 1) * 4), static_cast<float>((y + 1) * 4), 3);
        const double grey = 0.55 + 0.3 * cloud;
        r = grey;
        g = grey;
        b = grey * 1.05;
        a = std::clamp(1.0 - d, 0.0, 1.0) * (0.35 + 0.65 * cloud) * 0.8;
    });
    return picture;
}

std::unique_ptr<Picture> EffectPainter::Star(const StarColour& colour) {
    auto picture = std::make_unique<Picture>(kSize / 2, kSize / 2);
    Glow(*picture, [&](double x, double y, double& r, double& g, double& b, double& a) {
        const double d = std::hypot(x, y);
        const double angle = std::atan2(y, x);
        // five points, plus a soft halo
        const double points = 0.35 + 0.65 * std::pow(std::abs(std::cos(angle * 2.5)), 6.0);
        const double star = std::clamp(1.0 - d / points, 0.0, 1.0);
        const double halo = std::clamp(1.0 - d, 0.0, 1.0) * 0.35;
        const double core = std::clamp(1.0 - d * 4, 0.0, 1.0);
        r = colour.red + (1 - colour.red) * core;
        g = colour.green + (1 - colour.green) * core;
        b = colour.blue + (1 - colour.blue) * core;
        a = std::max(std::pow(star, 0.6), halo);
    });
    return picture;
}

}  // namespace mediakit
