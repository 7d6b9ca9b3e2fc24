/*
 * Paints the night camp backdrop's textures from noise seeded with fixed numbers, so the same
 * pictures come out on each run. Each public method makes a Picture and colours every pixel
 * through Picture::Shade with a function of (u, v). The sky, ground, tent and totem then get
 * shapes drawn over that base through the picture's cairo context. Only the sky draws in sky units
 * taken from the camp layout, and it sets that transform inside a save/restore pair so the
 * transform does not outlast the stars and moon. Small helpers set cairo colours, blend colours
 * linearly and shade the hill ranges.
 */
#include "art/BackdropPainter.h"

#include "art/Lettering.h"
#include "art/Noise.h"
#include "models/CampLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wyndale::mediakit {
namespace {

constexpr int kSkyWidth = 2048;
constexpr int kSkyHeight = 1024;
constexpr int kStars = 2600;
constexpr double kTau = 2 * std::numbers::pi;

void Source(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

Colour Mix(const Colour& a, const Colour& b, double t) {
    return Colour{a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
                  a.alpha + (b.alpha - a.alpha) * t};
}

// Sets the context to draw in sky units: x from the sky's left, y up from its bottom.
void SkyUnits(cairo_t* cr) {
    // x scales by pixel width over the sky's span, and y by a negative factor so that it grows
    // upward. After the translation the sky's top lands on pixel row 0 and its bottom on row
    // kSkyHeight.
    cairo_scale(cr, kSkyWidth / (camp::kSkyRight - camp::kSkyLeft), -kSkyHeight / (camp::kSkyTop - camp::kSkyBottom));
    cairo_translate(cr, -camp::kSkyLeft, -camp::kSkyTop);
}

void Moon(cairo_t* cr) {
    const double r = camp::kMoonRadius;
    // The halo fades from alpha 0.35 at the moon's rim to nothing at 3.2 radii. It is filled first
    // so that the disc painted next covers its inner part.
    cairo_pattern_t* glow = cairo_pattern_create_radial(camp::kMoonX, camp::kMoonY, r, camp::kMoonX, camp::kMoonY, r * 3.2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.75, 0.78, 0.85, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.75, 0.78, 0.85, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, camp::kMoonX, camp::kMoonY, r * 3.2, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, camp::kMoonX, camp::kMoonY, r, 0, kTau);
    Source(cr, Colour{0.96, 0.94, 0.84});
    cairo_fill(cr);
    // The fixed seed gives the same fourteen craters each time. A crater's centre lies within 0.75
    // radii and its radius is at most 0.22 radii, so each crater stays inside the disc (0.75 +
    // 0.22 < 1).
    uint32_t state = 7;
    for (int crater = 0; crater < 14; ++crater) {
        const double a = Noise::Between(state, 0, static_cast<float>(kTau));
        const double d = Noise::Between(state, 0, 0.75f) * r;
        const double size = Noise::Between(state, 0.06f, 0.22f) * r;
        cairo_arc(cr, camp::kMoonX + d * std::cos(a), camp::kMoonY + d * std::sin(a), size, 0, kTau);
        Source(cr, Colour{0.80, 0.78, 0.70, 0.45});
        cairo_fill(cr);
    }
}

// The seed is fixed, so the star field repeats on each run. Positions are in sky units, so the
// sky-unit transform must already be set.
void Stars(cairo_t* cr) {
    uint32_t state = 2024;
    for (int i = 0; i < kStars; ++i) {
        const double x = Noise::Between(state, camp::kSkyLeft, camp::kSkyRight);
        // more stars high up, where no haze dims them
        const double y = camp::kSkyBottom + (camp::kSkyTop - camp::kSkyBottom) * std::sqrt(Noise::Next(state));
        // Cubing, and below raising to the fourth power, push most draws toward the low end. A
        // draw of 0.5 gives brightness 0.35 + 0.65 × 0.125 ≈ 0.43 and size 0.12 + 0.35 × 0.0625 ≈
        // 0.14, so only a few stars are bright or large.
        const double bright = 0.35 + 0.65 * std::pow(Noise::Next(state), 3.0);
        const double size = 0.12 + 0.35 * std::pow(Noise::Next(state), 4.0);
        const double tint = Noise::Next(state);
        // Tint 0 gives a bluish white (0.85, 0.88, 1.0) and tint 1 a warm white (1.0, 0.88, 0.85);
        // the brightness goes into alpha.
        Source(cr, Colour{0.85 + 0.15 * tint, 0.88, 1.0 - 0.15 * tint, bright});
        cairo_arc(cr, x, y, size, 0, kTau);
        cairo_fill(cr);
    }
}

// The ink and light of the picture's rock at depth t (0 at the ridge, 1 at the foot).
Colour HillColour(int range, double u, double v) {
    // Row i holds range i + 1, with kNear at the crest and kFoot at the bottom; both grow darker
    // toward the nearest range.
    static const Colour kNear[4] = {{0.24, 0.26, 0.40}, {0.17, 0.19, 0.31}, {0.11, 0.14, 0.20}, {0.07, 0.09, 0.11}};
    static const Colour kFoot[4] = {{0.14, 0.15, 0.26}, {0.10, 0.11, 0.19}, {0.06, 0.08, 0.11}, {0.035, 0.045, 0.05}};
    // Built once and shared by every range; the range number shifts the noise's v coordinate by
    // range × 5, so each range reads different rock.
    static const Noise noise(97, 64);
    // Ranges outside 1..4 take the colours of the nearest end.
    const int i = std::clamp(range - 1, 0, 3);
    // v^0.7 darkens quickly below the crest: at v = 0.5 the blend is already about 0.62 of the way
    // to the foot colour.
    Colour c = Mix(kNear[i], kFoot[i], std::pow(v, 0.7));
    const double rock = noise.Fractal(static_cast<float>(u * 64), static_cast<float>(v * 16 + range * 5), 4);
    // Only ranges 3 and 4 get fine tree texture (u × 512); the others use 0.5, which adds nothing
    // to the shade below.
    const double trees = range >= 3 ? noise.Fractal(static_cast<float>(u * 512), static_cast<float>(v * 24 + range), 2) : 0.5;
    // With rock and trees both at 0.5 the shade is about 1.0; rock at 0 gives 0.78 before the tree
    // term, so channels can end up above or below their table colour.
    const double shade = 0.78 + 0.45 * rock + (trees - 0.5) * 0.5;
    c.red *= shade;
    c.green *= shade;
    c.blue *= shade;
    // At v = 0 the crest takes the full moonlit colour, at v = 0.02 it is halfway to the rock
    // colour, and from v = 0.04 down it is rock alone.
    if (v < 0.04) c = Mix(Colour{0.45, 0.47, 0.62}, c, v / 0.04);  // moonlight on the crest
    return c;
}

}  // namespace

std::unique_ptr<Picture> BackdropPainter::Sky() {
    auto picture = std::make_unique<Picture>(kSkyWidth, kSkyHeight);
    const Noise haze(5, 32);
    picture->Shade([&](double u, double v) {
        const double height = 1 - v;  // 0 at the sky's foot, 1 at its top
        const Colour top{0.006, 0.012, 0.045};
        const Colour middle{0.03, 0.055, 0.14};
        const Colour horizon{0.16, 0.15, 0.30};
        // Two linear ramps meet at height 0.3: horizon to middle below it and middle to top above
        // it. At height 0.65 the colour is halfway from middle to top.
        Colour c = height > 0.3 ? Mix(middle, top, (height - 0.3) / 0.7) : Mix(horizon, middle, height / 0.3);
        // a faint band of the galaxy across the sky
        const double band = std::exp(-std::pow((v - 0.25 - 0.35 * u) / 0.06, 2.0));
        const double dust = haze.Fractal(static_cast<float>(u * 32), static_cast<float>(v * 16), 5);
        // The band term peaks on the line v = 0.25 + 0.35u, climbing from 0.25 at the left edge to
        // 0.6 at the right, with a width of 0.06. Scaled by the dust noise and 0.45, it moves the
        // sky at most 45% toward the pale band colour.
        return Mix(c, Colour{0.25, 0.25, 0.38}, band * dust * 0.45);
    });
    cairo_t* cr = picture->Cairo();
    // Stars and moon go over the shaded sky, the moon last so that it hides the stars behind it.
    // Save and restore keep the sky-unit transform from staying on the picture's context.
    cairo_save(cr);
    SkyUnits(cr);
    Stars(cr);
    Moon(cr);
    cairo_restore(cr);
    return picture;
}

// Every range uses the same 1024 × 256 size; the range only picks colours and noise offsets in
// HillColour.
std::unique_ptr<Picture> BackdropPainter::Hills(int range) {
    auto picture = std::make_unique<Picture>(1024, 256);
    picture->Shade([&](double u, double v) { return HillColour(range, u, v); });
    return picture;
}

std::unique_ptr<Picture> BackdropPainter::Ground() {
    auto picture = std::make_unique<Picture>(512, 512);
    const Noise soil(301, 16);
    const Noise grass(302, 128);
    picture->Shade([&](double u, double v) {
        const double patches = soil.Fractal(static_cast<float>(u * 16), static_cast<float>(v * 16), 4);
        const double blades = grass.Fractal(static_cast<float>(u * 128), static_cast<float>(v * 128), 2);
        const Colour earth{0.23, 0.19, 0.13};
        const Colour turf{0.14, 0.19, 0.10};
        // Patch noise at or below 0.42 gives bare earth and at 0.67 or above full turf; 0.545 is
        // halfway between them.
        Colour c = Mix(earth, turf, std::clamp((patches - 0.42) * 4.0, 0.0, 1.0));
        // Blade noise 0 gives 0.7 brightness and blade noise 1 gives 1.3.
        const double shade = 0.7 + 0.6 * blades;
        return Colour{c.red * shade, c.green * shade, c.blue * shade};
    });
    // pebbles
    cairo_t* cr = picture->Cairo();
    uint32_t state = 303;
    for (int i = 0; i < 220; ++i) {
        const double x = Noise::Between(state, 0, 512);
        const double y = Noise::Between(state, 0, 512);
        const double r = Noise::Between(state, 1, 3.5f);
        const double g = Noise::Between(state, 0.25f, 0.45f);
        // Each pebble is also drawn shifted by one tile width and height in every direction. A
        // pebble that crosses an edge therefore reappears on the opposite edge, and the tile
        // repeats without a break.
        for (double dx : {-512.0, 0.0, 512.0}) {
            for (double dy : {-512.0, 0.0, 512.0}) {
                // The new sub-path keeps cairo from drawing a line from the previous copy's arc to
                // this one.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + dx, y + dy, r, 0, kTau);
            }
        }
        Source(cr, Colour{g, g * 0.95, g * 0.85});
        // All nine copies are filled in one call, in the same slightly warm grey.
        cairo_fill(cr);
    }
    return picture;
}

std::unique_ptr<Picture> BackdropPainter::Tent() {
    // u runs round the tent, v from the top (0) to the ground (1); the doorway faces the viewer at u = 0.75
    auto picture = std::make_unique<Picture>(512, 512);
    const Noise cloth(401, 64);
    picture->Shade([&](double u, double v) {
        const double weave = cloth.Fractal(static_cast<float>(u * 64), static_cast<float>(v * 64), 3);
        // sin(24πu) crosses zero at every u = k/24, giving 24 seams round the tent; each is
        // darkened to 0.82 where |sin| < 0.06.
        const double seam = std::abs(std::sin(u * 24 * std::numbers::pi)) < 0.06 ? 0.82 : 1.0;
        // The top 18% is sooty: 0.45 at the very top, rising to 0.99 at v = 0.18, so it meets the
        // unsooted 1.0 almost without a step.
        const double soot = v < 0.18 ? 0.45 + 3.0 * v : 1.0;
        const double k = (0.85 + 0.3 * weave) * seam * soot;
        return Colour{0.78 * k, 0.68 * k, 0.50 * k};
    });
    cairo_t* cr = picture->Cairo();
    // painted bands: a red band with black triangles, a thin black line under it
    Source(cr, Colour{0.62, 0.12, 0.08});
    cairo_rectangle(cr, 0, 300, 512, 36);
    cairo_fill(cr);
    Source(cr, Colour{0.08, 0.06, 0.05});
    // Sixteen triangles 32 pixels wide span the 512-pixel width, each rising from the band's
    // bottom (336) to its top (300); one fill paints them all.
    for (int i = 0; i < 16; ++i) {
        cairo_move_to(cr, i * 32.0, 336);
        cairo_line_to(cr, i * 32.0 + 16, 300);
        cairo_line_to(cr, i * 32.0 + 32, 336);
    }
    cairo_fill(cr);
    // The black line sits 10 pixels under the red band.
    cairo_rectangle(cr, 0, 346, 512, 8);
    cairo_fill(cr);
    // suns round the top band
    Source(cr, Colour{0.86, 0.62, 0.16});
    for (int i = 0; i < 8; ++i) {
        // Eight discs 64 pixels apart are centred from x = 32 to x = 480, so the spacing stays
        // even across the wrap at u = 0/1.
        cairo_arc(cr, 32 + i * 64.0, 236, 12, 0, kTau);
        cairo_fill(cr);
    }
    // the doorway, facing the viewer
    Source(cr, Colour{0.10, 0.07, 0.05});
    // The doorway is centred at x = 384, which is u = 0.75. It is 72 pixels wide at the ground and
    // arches up to a peak at y = 400.
    cairo_move_to(cr, 384 - 36, 512);
    cairo_curve_to(cr, 384 - 34, 430, 384 - 14, 404, 384, 400);
    cairo_curve_to(cr, 384 + 14, 404, 384 + 34, 430, 384 + 36, 512);
    cairo_close_path(cr);
    cairo_fill(cr);
    return picture;
}

std::unique_ptr<Picture> BackdropPainter::Totem() {
    // u runs round the pole; the carved faces look out at u = 0.25 and u = 0.75; v from the top
    auto picture = std::make_unique<Picture>(256, 1024);
    const Noise grain(501, 32);
    picture->Shade([&](double u, double v) {
        // The grain noise is scaled by 8 across u and by 96 along v, so the streaks run along the
        // pole.
        const double g = grain.Fractal(static_cast<float>(u * 8), static_cast<float>(v * 96), 3);
        const double k = 0.75 + 0.5 * g;
        return Colour{0.36 * k, 0.24 * k, 0.14 * k};
    });
    cairo_t* cr = picture->Cairo();
    const Colour paints[4] = {{0.70, 0.13, 0.10}, {0.10, 0.42, 0.45}, {0.86, 0.66, 0.18}, {0.08, 0.07, 0.06}};
    for (int face = 0; face < 4; ++face) {
        const double top = face * 256.0;
        for (double cx : {64.0, 192.0}) {
            // brow band, two eyes, a beak or mouth
            Source(cr, paints[face % 4]);
            cairo_rectangle(cr, cx - 60, top + 40, 120, 34);
            cairo_fill(cr);
            for (double side : {-1.0, 1.0}) {
                // The ellipse is built under a squashed scale, and the matrix is restored before
                // the fill. The path keeps its 48 × 31 shape, while the fill uses the normal
                // transform.
                cairo_save(cr);
                cairo_translate(cr, cx + side * 30, top + 110);
                cairo_scale(cr, 1.0, 0.65);
                cairo_arc(cr, 0, 0, 24, 0, kTau);
                cairo_restore(cr);
                Source(cr, Colour{0.95, 0.92, 0.82});
                cairo_fill(cr);
                cairo_arc(cr, cx + side * 30, top + 110, 10, 0, kTau);
                Source(cr, paints[3]);
                cairo_fill(cr);
            }
            // (face + 1) % 3 only reaches paints 0 to 2, so beaks are never black: faces 0 to 3
            // get teal, gold, red and teal.
            Source(cr, paints[(face + 1) % 3]);
            cairo_move_to(cr, cx - 26, top + 150);
            cairo_line_to(cr, cx + 26, top + 150);
            cairo_line_to(cr, cx, top + 215);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        Source(cr, paints[3]);
        // A black bar over the last 12 pixels of each face divides it from the next one.
        cairo_rectangle(cr, 0, top + 244, 256, 12);
        cairo_fill(cr);
    }
    return picture;
}

std::unique_ptr<Picture> BackdropPainter::Stone() {
    auto picture = std::make_unique<Picture>(256, 256);
    const Noise rock(601, 16);
    picture->Shade([&](double u, double v) {
        const double r = rock.Fractal(static_cast<float>(u * 16), static_cast<float>(v * 16), 5);
        // A dark grey, slightly warmer in red than in blue.
        const double k = 0.18 + 0.4 * r;
        return Colour{k, k * 0.97, k * 0.92};
    });
    return picture;
}

std::unique_ptr<Picture> BackdropPainter::Wood() {
    // bark running along v (the log's length)
    auto picture = std::make_unique<Picture>(256, 256);
    const Noise bark(701, 32);
    picture->Shade([&](double u, double v) {
        // v is scaled by 4 against 32 for u, so the ridges are stretched eight times longer along
        // the log than across it.
        const double ridges = bark.Fractal(static_cast<float>(u * 32), static_cast<float>(v * 4), 4);
        const double k = 0.55 + 0.8 * ridges;
        return Colour{0.30 * k, 0.20 * k, 0.12 * k};
    });
    return picture;
}

}  // namespace wyndale::mediakit
