/*
 * Draws the golden-ticket texture pack. Each member is painted into its rectangle from kMembers:
 * index 0 is the panel, 1 the token and 2 to 4 the tickets. PackText writes one CRLF line per
 * member in the same order. Because both read the same table, the picture and the pack file agree
 * on every rectangle.
 */
#include "art/TicketPackPainter.h"

#include "art/Lettering.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace wyndale::mediakit {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr Colour kGold{0.98, 0.78, 0.20};
constexpr Colour kDeepGold{0.62, 0.42, 0.06};
constexpr Colour kBoard{0.22, 0.12, 0.06};

void Source(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// Ten points, 36 degrees apart, starting straight up and alternating between outer and inner
// radius, make a five-pointed star.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -std::numbers::pi / 2 + i * kTau / 10;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

// A diagonal gradient from pale to gold to deep gold across the box fills the current path and
// keeps it for a stroke; the pattern can be destroyed at once because the context holds its own
// reference.
void GoldFill(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* gold = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.92, 0.55);
    cairo_pattern_add_color_stop_rgb(gold, 0.5, kGold.red, kGold.green, kGold.blue);
    cairo_pattern_add_color_stop_rgb(gold, 1, kDeepGold.red, kDeepGold.green, kDeepGold.blue);
    cairo_set_source(cr, gold);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gold);
}

// A ticket in the square at (x, y) of the size, with its number.
void Ticket(cairo_t* cr, double x, double y, double size, int number) {
    // The margin is 8% of the size, and the body runs from 20% to 80% of the height; a 64 px
    // ticket has m = 5.12 and a body 53.76 by 38.4.
    const double m = size * 0.08;
    cairo_rectangle(cr, x + m, y + size * 0.2, size - 2 * m, size * 0.6);
    GoldFill(cr, x, y, x + size, y + size);
    Source(cr, kDeepGold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // notches at the ends
    for (double side : {x + m, x + size - m}) {
        cairo_arc(cr, side, y + size / 2, size * 0.08, 0, kTau);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    StarPath(cr, x + size * 0.35, y + size / 2, size * 0.17, size * 0.07);
    Source(cr, Colour{0.75, 0.12, 0.08});
    cairo_fill(cr);
    Lettering::Font(cr, Lettering::kSans, true, size * 0.32);
    Lettering::Centred(cr, std::to_string(number), x + size * 0.68, y + size / 2, Colour{0.35, 0.18, 0.02});
}

void Panel(cairo_t* cr, const PackMember& m) {
    const double w = m.right - m.left;
    const double h = m.bottom - m.top;
    // Inset 2 px so the 4 px stroke stays inside the member's rectangle.
    cairo_rectangle(cr, m.left + 2, m.top + 2, w - 4, h - 4);
    Source(cr, kBoard);
    cairo_fill_preserve(cr);
    Source(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Lettering::Font(cr, Lettering::kSans, true, 17);
    Lettering::Centred(cr, "GOLDEN TICKETS", m.left + w / 2, m.top + 16, kGold);
    // the three slots the tickets fill, centred where the tickets are hung
    for (double cx : {52.0, 117.0, 182.0}) {
        cairo_rectangle(cr, m.left + cx - 28, m.top + 62 - 20, 56, 40);
        Source(cr, Colour{0.05, 0.03, 0.02});
        cairo_fill_preserve(cr);
        Source(cr, kDeepGold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    StarPath(cr, m.left + 232, m.top + 62, 18, 7);
    // The gradient box 214..250 by 44..80 is the star's bounding square (232 and 62, each plus or
    // minus 18).
    GoldFill(cr, m.left + 214, m.top + 44, m.left + 250, m.top + 80);
    // GoldFill keeps its path; clearing it stops the star from joining later paths.
    cairo_new_path(cr);
    Lettering::Font(cr, Lettering::kSans, false, 12);
    Lettering::Centred(cr, "Collect all three", m.left + w / 2, m.top + 98, Colour{0.95, 0.88, 0.70});
}

void Token(cairo_t* cr, const PackMember& m) {
    const double cx = (m.left + m.right) / 2.0;
    const double cy = (m.top + m.bottom) / 2.0;
    // The token member is 192 wide, so r = 92 around (352, 96).
    const double r = (m.right - m.left) / 2.0 - 4;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, kTau);
    GoldFill(cr, cx - r, cy - r, cx + r, cy + r);
    Source(cr, kDeepGold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The inner ring is stroked in the deep gold that is still set, at 78% of the radius.
    cairo_arc(cr, cx, cy, r * 0.78, 0, kTau);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    StarPath(cr, cx, cy - r * 0.08, r * 0.5, r * 0.2);
    Source(cr, Colour{0.75, 0.12, 0.08});
    cairo_fill(cr);
    // The text scales with the token: r = 92 gives 18.4 px.
    Lettering::Font(cr, Lettering::kSans, true, r * 0.2);
    Lettering::Centred(cr, "TICKET", cx, cy + r * 0.58, Colour{0.35, 0.18, 0.02});
}

}  // namespace

std::unique_ptr<Picture> TicketPackPainter::PackPicture() {
    auto picture = std::make_unique<Picture>(kWidth, kHeight);
    cairo_t* cr = picture->Cairo();
    Panel(cr, kMembers[0]);
    Token(cr, kMembers[1]);
    for (int i = 0; i < 3; ++i) {
        const PackMember& m = kMembers[2 + i];
        // The ticket size comes from the rectangle's width alone; tickets are numbered 1 to 3.
        Ticket(cr, m.left, m.top, m.right - m.left, i + 1);
    }
    return picture;
}

std::string TicketPackPainter::PackText() {
    std::string text;
    for (const PackMember& m : kMembers) {
        char line[256];
        // The fractions divide pixels by the picture size, so the token's left is 256/512 =
        // 0.500000 and its bottom 192/256 = 0.750000; the final 0 is the rotated flag.
        std::snprintf(line, sizeof line, "%s %s %d %d %d %d %.6f %.6f %.6f %.6f 0\r\n", m.name, kPicture, m.left, m.top, m.right,
                      m.bottom, static_cast<double>(m.left) / kWidth, static_cast<double>(m.top) / kHeight,
                      static_cast<double>(m.right) / kWidth, static_cast<double>(m.bottom) / kHeight);
        text += line;
    }
    return text;
}

}  // namespace wyndale::mediakit
