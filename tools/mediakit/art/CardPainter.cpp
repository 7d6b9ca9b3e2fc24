/*
 * Draws the playing-card pictures with cairo at a fixed 256 × 360 pixels. Face splits a value into
 * rank and suit and paints the paper and frame, the large top index and a small upside-down rank
 * in the bottom-right. It then adds either a court panel for Jack, Queen and King or one large
 * suit symbol. Back paints a lattice and a sun clipped to a rounded box. RankText and SuitText
 * turn out-of-range numbers into "?".
 */
#include "art/CardPainter.h"

#include "art/Lettering.h"

#include <cmath>
#include <numbers>

namespace wyndale::mediakit {
namespace {

constexpr int kRanks = 13;
constexpr Colour kPaper{0.99, 0.97, 0.92};
constexpr Colour kFrame{0.55, 0.50, 0.42};
constexpr Colour kRed{0.78, 0.06, 0.12};
constexpr Colour kBlack{0.07, 0.07, 0.09};
constexpr Colour kGold{0.85, 0.65, 0.15};
constexpr Colour kCourt{0.16, 0.24, 0.45};
constexpr double kIndexSize = 100;    // rank letters, pixels: readable at a quarter of the picture's size
constexpr double kIndexSuitSize = 96;
constexpr double kCentreSuitSize = 150;

void Fill(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// Traces the box clockwise from the top-right corner as four quarter arcs, which cairo joins with
// straight edges. The new sub-path keeps the box from joining whatever path came before.
void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void Paper(cairo_t* cr) {
    Fill(cr, kPaper);
    cairo_paint(cr);
    // The frame is inset 8 pixels, so its 3-pixel stroke stays clear of the picture's edge.
    RoundedBox(cr, 8, 8, CardPainter::kWidth - 16, CardPainter::kHeight - 16, 14);
    Fill(cr, kFrame);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The rank in the top-left corner and the suit in the top-right, large enough to read on a
// card that the next row half covers.
void Index(cairo_t* cr, int rank, int suit, const Colour& ink) {
    Lettering::Font(cr, Lettering::kSans, true, rank == 9 ? kIndexSize * 0.8 : kIndexSize);  // "10" is two letters wide
    Lettering::Centred(cr, CardPainter::RankText(rank), 66, 72, ink);
    Lettering::Font(cr, Lettering::kSans, true, kIndexSuitSize);
    Lettering::Centred(cr, CardPainter::SuitText(suit), 190, 72, ink);
}

// A small rank in the bottom-right corner, upside down.
void SmallIndex(cairo_t* cr, int rank, const Colour& ink) {
    cairo_save(cr);
    // Rotating half a turn about the bottom-right corner makes (36, 36) in the turned frame land
    // 36 pixels in from the bottom and right edges.
    cairo_translate(cr, CardPainter::kWidth, CardPainter::kHeight);
    cairo_rotate(cr, std::numbers::pi);
    Lettering::Font(cr, Lettering::kSans, true, 40);
    Lettering::Centred(cr, CardPainter::RankText(rank), 36, 36, ink);
    cairo_restore(cr);
}

void CourtPanel(cairo_t* cr, int rank, int suit, const Colour& ink) {
    RoundedBox(cr, 64, 138, 128, 170, 10);
    Fill(cr, kCourt);
    // The panel is filled, and its preserved path is then stroked in gold.
    cairo_fill_preserve(cr);
    Fill(cr, kGold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    Lettering::Font(cr, Lettering::kSerif, true, 104);
    Lettering::Outlined(cr, CardPainter::RankText(rank), 128, 206, kGold, Colour{0.3, 0.2, 0.05}, 2);
    Lettering::Font(cr, Lettering::kSans, true, 48);
    Lettering::Outlined(cr, CardPainter::SuitText(suit), 128, 274, ink, kPaper, 3);
}

}  // namespace

const char* CardPainter::RankText(int rank) {
    static const char* const kRankTexts[kRanks] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return rank >= 0 && rank < kRanks ? kRankTexts[rank] : "?";
}

const char* CardPainter::SuitText(int suit) {
    static const char* const kSuitTexts[4] = {"\u2663", "\u2666", "\u2665", "\u2660"};
    return suit >= 0 && suit < 4 ? kSuitTexts[suit] : "?";
}

bool CardPainter::IsRed(int suit) { return suit == 1 || suit == 2; }

std::string CardPainter::FaceName(int value) { return "Card-" + std::to_string(value + 1) + ".png"; }

std::unique_ptr<Picture> CardPainter::Face(int value) {
    auto picture = std::make_unique<Picture>(kWidth, kHeight);
    cairo_t* cr = picture->Cairo();
    // Value 23 gives rank 10 (J) and suit 1 (diamonds), so it gets red ink and a court panel.
    const int rank = value % kRanks;
    const int suit = value / kRanks;
    const Colour ink = IsRed(suit) ? kRed : kBlack;
    Paper(cr);
    Index(cr, rank, suit, ink);
    SmallIndex(cr, rank, ink);
    // Ranks 10 to 12 are J, Q and K.
    if (rank >= 10) {
        CourtPanel(cr, rank, suit, ink);
    } else {
        // The Ace's lone suit symbol is drawn 15% larger.
        Lettering::Font(cr, Lettering::kSans, false, rank == 0 ? kCentreSuitSize * 1.15 : kCentreSuitSize);
        Lettering::Centred(cr, SuitText(suit), 128, 226, ink);
    }
    return picture;
}

std::unique_ptr<Picture> CardPainter::Back() {
    auto picture = std::make_unique<Picture>(kWidth, kHeight);
    cairo_t* cr = picture->Cairo();
    Fill(cr, kPaper);
    cairo_paint(cr);
    RoundedBox(cr, 12, 12, kWidth - 24, kHeight - 24, 12);
    Fill(cr, Colour{0.50, 0.08, 0.08});
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // The box's path is filled, kept and then made the clip, so the lattice and sun stay inside
    // it. The save lets the later restore drop the clip.
    cairo_clip(cr);
    // A lattice of gold diamonds.
    Fill(cr, Colour{0.86, 0.66, 0.22, 0.8});
    cairo_set_line_width(cr, 2.5);
    // Each step draws two 45° lines across a square of side kHeight, shifted 32 pixels per step.
    // Running i from -12 to 12 starts the lines far enough left and right that their crossings
    // cover the whole card.
    for (int i = -12; i <= 12; ++i) {
        cairo_move_to(cr, i * 32.0, 0);
        cairo_line_to(cr, i * 32.0 + kHeight, kHeight);
        cairo_move_to(cr, i * 32.0 + kHeight, 0);
        cairo_line_to(cr, i * 32.0, kHeight);
    }
    cairo_stroke(cr);
    // A sun in the middle: a disc with rays.
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    // Sixteen thin triangles, each with a base at radius 30 spanning ±0.12 radians and a tip at
    // radius 78. The red disc drawn after them hides their bases.
    for (int ray = 0; ray < 16; ++ray) {
        const double a = ray * std::numbers::pi / 8;
        cairo_move_to(cr, cx + 30 * std::cos(a - 0.12), cy + 30 * std::sin(a - 0.12));
        cairo_line_to(cr, cx + 78 * std::cos(a), cy + 78 * std::sin(a));
        cairo_line_to(cr, cx + 30 * std::cos(a + 0.12), cy + 30 * std::sin(a + 0.12));
    }
    Fill(cr, kGold);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 40, 0, 2 * std::numbers::pi);
    Fill(cr, Colour{0.50, 0.08, 0.08});
    cairo_fill_preserve(cr);
    Fill(cr, kGold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 20, 0, 2 * std::numbers::pi);
    Fill(cr, kGold);
    cairo_fill(cr);
    cairo_restore(cr);
    // With the clip gone, the border stroke is drawn at full width instead of being cut in half at
    // the box's edge.
    RoundedBox(cr, 12, 12, kWidth - 24, kHeight - 24, 12);
    Fill(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return picture;
}

}  // namespace wyndale::mediakit
