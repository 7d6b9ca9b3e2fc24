/*
 * Paints drum textures with cairo. PaintHide lays down the hide on a 256-pixel square. Head
 * letters a title, and an optional line, over that hide, while Hide returns the hide alone. Shell
 * paints the laced wooden side as a separate 512 × 128 strip.
 */
#include "art/DrumPainter.h"

#include "art/Lettering.h"
#include "art/Noise.h"

#include <cmath>
#include <numbers>

namespace wyndale::mediakit {
namespace {

constexpr int kHeadSize = 256;
constexpr double kTau = 2 * std::numbers::pi;
constexpr double kTitleSize = 70;    // pixels, unless the title is wider than kTitleWidth
constexpr double kTitleWidth = 180;  // the widest title that stays inside the painted ring
constexpr Colour kInk{0.45, 0.07, 0.05};
constexpr Colour kOutline{0.06, 0.04, 0.03};

void Source(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// Stretched hide with a darker rim and a painted ring of triangles.
void PaintHide(cairo_t* cr) {
    const double c = kHeadSize / 2.0;
    // The gradient's focus sits up and left of centre, so the hide looks lit from that side and
    // darkens toward the rim at radius c.
    cairo_pattern_t* skin = cairo_pattern_create_radial(c * 0.8, c * 0.8, 10, c, c, c);
    cairo_pattern_add_color_stop_rgb(skin, 0, 0.93, 0.85, 0.66);
    cairo_pattern_add_color_stop_rgb(skin, 0.8, 0.84, 0.72, 0.50);
    cairo_pattern_add_color_stop_rgb(skin, 1, 0.50, 0.36, 0.22);
    cairo_set_source(cr, skin);
    cairo_paint(cr);
    cairo_pattern_destroy(skin);
    Source(cr, Colour{0.55, 0.10, 0.07});
    cairo_set_line_width(cr, 7);
    cairo_arc(cr, c, c, c - 18, 0, kTau);
    cairo_stroke(cr);
    Source(cr, Colour{0.08, 0.25, 0.30});
    // Twenty-four triangles, each spanning 1/64 of a turn, have their bases at radius 104 and
    // their tips pointing inward to radius 88; one fill paints them all.
    for (int i = 0; i < 24; ++i) {
        const double a = i * kTau / 24;
        const double a1 = a + kTau / 64;
        cairo_move_to(cr, c + (c - 24) * std::cos(a), c + (c - 24) * std::sin(a));
        cairo_line_to(cr, c + (c - 40) * std::cos((a + a1) / 2), c + (c - 40) * std::sin((a + a1) / 2));
        cairo_line_to(cr, c + (c - 24) * std::cos(a1), c + (c - 24) * std::sin(a1));
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

}  // namespace

std::unique_ptr<Picture> DrumPainter::Head(const std::string& title, const std::string& line) {
    auto picture = std::make_unique<Picture>(kHeadSize, kHeadSize);
    cairo_t* cr = picture->Cairo();
    PaintHide(cr);
    Lettering::Font(cr, Lettering::kSerif, true, kTitleSize);
    const double width = Lettering::Width(cr, title);
    // The width is measured at full size and the size is scaled by the overshoot. A 240-pixel
    // title drops to 70 × 180 / 240 = 52.5 pixels, which fits if width grows in step with size.
    if (width > kTitleWidth) Lettering::Font(cr, Lettering::kSerif, true, kTitleSize * kTitleWidth / width);
    // A lone title sits at the centre; with a second line, the title rises to 112 and the line
    // goes at 170.
    const double titleY = line.empty() ? 128 : 112;
    Lettering::Outlined(cr, title, 128, titleY, kInk, Colour{0.98, 0.92, 0.70}, 3);
    if (!line.empty()) {
        Lettering::Font(cr, Lettering::kSans, true, 40);
        Lettering::Outlined(cr, line, 128, 170, kOutline, Colour{0.98, 0.92, 0.70}, 2);
    }
    return picture;
}

std::unique_ptr<Picture> DrumPainter::Hide() {
    auto picture = std::make_unique<Picture>(kHeadSize, kHeadSize);
    PaintHide(picture->Cairo());
    return picture;
}

std::unique_ptr<Picture> DrumPainter::Shell() {
    auto picture = std::make_unique<Picture>(512, 128);
    cairo_t* cr = picture->Cairo();
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, 128);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.30, 0.12, 0.06);
    cairo_pattern_add_color_stop_rgb(wood, 0.5, 0.55, 0.24, 0.10);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.30, 0.12, 0.06);
    cairo_set_source(cr, wood);
    cairo_paint(cr);
    cairo_pattern_destroy(wood);
    // rims
    Source(cr, Colour{0.12, 0.07, 0.04});
    // Two 12-pixel rims run along the top and bottom edges; the lacing below stays between them,
    // from y = 14 to 114.
    cairo_rectangle(cr, 0, 0, 512, 12);
    cairo_rectangle(cr, 0, 116, 512, 12);
    cairo_fill(cr);
    // the lacing: a zigzag of cord from rim to rim
    Source(cr, Colour{0.90, 0.84, 0.68});
    cairo_set_line_width(cr, 4);
    // Sixteen V shapes 32 pixels wide cover the 512-pixel length, so the zigzag meets itself where
    // the shell wraps.
    for (int i = 0; i < 16; ++i) {
        cairo_move_to(cr, i * 32.0, 14);
        cairo_line_to(cr, i * 32.0 + 16, 114);
        cairo_line_to(cr, i * 32.0 + 32, 14);
    }
    cairo_stroke(cr);
    return picture;
}

}  // namespace wyndale::mediakit
