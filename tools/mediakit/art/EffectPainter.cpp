/*
 * Paints the particle pictures by evaluating a light function at every pixel through Glow. Glow
 * turns picture coordinates into -1..1, with (0, 0) at the centre and y growing downward. Flame,
 * Smoke and Star each return a new square picture, the star at half the size of the others.
 */
#include "art/EffectPainter.h"

#include "art/Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace wyndale::mediakit {
namespace {

constexpr int kSize = 128;

// Shades the picture with the light function of (x, y) in -1..1 from the top-left corner.
void Glow(Picture& picture, const std::function<Colour(double, double)>& light) {
    picture.Shade([&](double u, double v) { return light(2 * u - 1, 2 * v - 1); });
}

}  // namespace

std::unique_ptr<Picture> EffectPainter::Flame(bool yellow) {
    auto picture = std::make_unique<Picture>(kSize, kSize);
    const Noise flicker(yellow ? 811 : 812, 8);
    Glow(*picture, [&](double x, double y) {
        // a tongue: narrow at the top, round at the bottom
        const double width = 0.55 * (1.0 - 0.45 * (y < 0 ? -y : 0));
        const double wobble = 0.15 * (flicker.At(static_cast<float>((y + 1) * 3), 0.5f) - 0.5);
        // Elliptic distance from (wobble, -0.1), with a vertical radius of 0.9; heat falls from 1
        // there to 0 at the ellipse's edge.
        const double d = std::hypot((x - wobble) / width, (y + 0.1) / 0.9);
        const double heat = std::clamp(1.0 - d, 0.0, 1.0);
        // At full heat a yellow flame is (1, 1, 0.75) and an orange one (1, 0.95, 0.55); alpha
        // follows the heat.
        const double green = yellow ? 0.55 + 0.45 * heat : 0.25 + 0.7 * heat * heat;
        const double blue = yellow ? 0.15 + 0.6 * heat * heat : 0.05 + 0.5 * std::pow(heat, 3.0);
        return Colour{1.0, green, blue, std::pow(heat, 0.8)};
    });
    return picture;
}

std::unique_ptr<Picture> EffectPainter::Smoke() {
    auto picture = std::make_unique<Picture>(kSize, kSize);
    const Noise puff(821, 8);
    Glow(*picture, [&](double x, double y) {
        const double d = std::hypot(x, y);
        const double cloud = puff.Fractal(static_cast<float>((x + 1) * 4), static_cast<float>((y + 1) * 4), 3);
        const double grey = 0.55 + 0.3 * cloud;
        return Colour{grey, grey, grey * 1.05, std::clamp(1.0 - d, 0.0, 1.0) * (0.35 + 0.65 * cloud) * 0.8};
    });
    return picture;
}

std::unique_ptr<Picture> EffectPainter::Star(const StarColour& colour) {
    auto picture = std::make_unique<Picture>(kSize / 2, kSize / 2);
    Glow(*picture, [&](double x, double y) {
        const double d = std::hypot(x, y);
        const double angle = std::atan2(y, x);
        // five points, plus a soft halo
        const double points = 0.35 + 0.65 * std::pow(std::abs(std::cos(angle * 2.5)), 6.0);
        const double star = std::clamp(1.0 - d / points, 0.0, 1.0);
        const double halo = std::clamp(1.0 - d, 0.0, 1.0) * 0.35;
        // Within a quarter of the radius the colour blends toward white, reaching full white at
        // the centre.
        const double core = std::clamp(1.0 - d * 4, 0.0, 1.0);
        return Colour{colour.red + (1 - colour.red) * core, colour.green + (1 - colour.green) * core, colour.blue + (1 - colour.blue) * core, std::max(std::pow(star, 0.6), halo)};
    });
    return picture;
}

}  // namespace wyndale::mediakit
