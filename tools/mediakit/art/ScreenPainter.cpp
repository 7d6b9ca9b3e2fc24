/*
 * Paints the two full-screen pictures with cairo. Rules draws a parchment panel with a title,
 * numbered rule paragraphs, decorative borders and the disclaimer. RulesTextSize first lays the
 * rules out in measuring mode at falling sizes, so its constants and the draw loop in Rules must
 * stay in step. Loading draws a night sky, seeded stars, two hill ranges, a fire glow and the
 * title.
 */
#include "art/ScreenPainter.h"

#include "art/Lettering.h"
#include "art/Noise.h"

#include <cmath>
#include <numbers>

namespace wyndale::mediakit {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr Colour kParchment{0.93, 0.86, 0.70};
constexpr Colour kBrown{0.25, 0.14, 0.07};
constexpr Colour kRed{0.55, 0.09, 0.06};
constexpr Colour kGold{0.95, 0.75, 0.25};

void Source(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// new_sub_path stops the first arc from joining an earlier point; the four quarter arcs run
// clockwise from the top right, and cairo links them with straight edges.
void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// A row of small triangles across the width at y, the pattern on the tents.
void Border(cairo_t* cr, double x0, double x1, double y, double size) {
    // Only whole triangles are drawn: from 40 to 740 at size 16 that is 43, and a single fill
    // paints them all.
    for (double x = x0; x + size <= x1; x += size) {
        cairo_move_to(cr, x, y + size / 2);
        cairo_line_to(cr, x + size / 2, y - size / 2);
        cairo_line_to(cr, x + size, y + size / 2);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

constexpr double kRulesTop = 112;      // the first rule's baseline
// 570 - 84 = 486.
constexpr double kRulesBottom = ScreenPainter::kRulesHeight - 84;  // the lowest baseline, above the disclaimer's border
constexpr double kRulesLeft = 68;      // the rules' left edge, right of their numbers
constexpr double kLargestText = 22;    // pixels; smaller when the rules would not fit
constexpr double kLineSpacing = 1.25;  // line height per text size
constexpr double kRuleGap = 0.5;       // space between rules per text size

// The largest text size at which every rule fits between the title and the disclaimer.
double RulesTextSize(cairo_t* cr) {
    // Falls by 0.5 from 22 and stops at the first size whose last baseline is at or above
    // kRulesBottom, or at 8 whatever the fit, so the loop always ends.
    for (double size = kLargestText;; size -= 0.5) {
        Lettering::Font(cr, Lettering::kSans, false, size);
        double y = kRulesTop;
        for (const std::string& rule : ScreenPainter::RuleTexts()) {
            // The same width as the draw loop (780-68-40 = 672), measured only; the colour is
            // unused.
            y = Lettering::Paragraph(cr, rule, kRulesLeft, y, ScreenPainter::kRulesWidth - kRulesLeft - 40, size * kLineSpacing, Colour{}, false) +
                size * kRuleGap;
        }
        // After the last rule, y has moved one line height (inside Paragraph's returned y, as this
        // subtraction takes it) and one gap past that rule's last baseline; subtracting both
        // recovers that baseline.
        const double lastBaseline = y - size * (kLineSpacing + kRuleGap);
        if (lastBaseline <= kRulesBottom || size <= 8) return size;
    }
}

}  // namespace

// Built once on first call and shared after that.
const std::vector<std::string>& ScreenPainter::RuleTexts() {
    static const std::vector<std::string> kRules = {
        "Clear the three towers of cards before the timer runs out.",
        "Play a card that is one higher or one lower than the face-up card below the towers. Suits do not matter; "
        "Ace and King are next to each other.",
        "Only cards with no other card on top of them can be played.",
        "No play? Touch the deck to turn a new card. Each card you could have played costs points, and so does "
        "touching a card that cannot be played.",
        "Cards played in a row without turning the deck make a run: the longer the run, the more each card scores. "
        "A cleared tower earns a big bonus; clearing all three adds a bonus for time and cards left.",
        "The first round must reach the qualifying target. Each later round that reaches its target offers a cash "
        "prize: collect it, or gamble it on one more round for a bigger prize.",
        "The cashpot pays at once when its score is reached. Stuck? Touch the camp fire for a hint.",
    };
    return kRules;
}

const char* ScreenPainter::Disclaimer() { return "Disclaimer, No more than fifty pounds can be won from any one game."; }

std::unique_ptr<Picture> ScreenPainter::Rules() {
    auto picture = std::make_unique<Picture>(kRulesWidth, kRulesHeight);
    cairo_t* cr = picture->Cairo();
    // Inset 4 px so the 6 px stroke, 3 px each side, stays inside; outside the rounded corners the
    // picture stays transparent.
    RoundedBox(cr, 4, 4, kRulesWidth - 8, kRulesHeight - 8, 24);
    // Radial gradient from radius 80 at the centre out to 0.6 of the width (468 px): parchment in
    // the middle, darker toward the edges.
    cairo_pattern_t* paper = cairo_pattern_create_radial(kRulesWidth / 2.0, kRulesHeight / 2.0, 80, kRulesWidth / 2.0,
                                                         kRulesHeight / 2.0, kRulesWidth * 0.6);
    cairo_pattern_add_color_stop_rgb(paper, 0, kParchment.red, kParchment.green, kParchment.blue);
    cairo_pattern_add_color_stop_rgb(paper, 1, 0.78, 0.66, 0.46);
    cairo_set_source(cr, paper);
    // Keeps the path for the brown outline stroked next.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(paper);
    Source(cr, kBrown);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Source(cr, kRed);
    // The title border sits at y 78, between the title at 44 and the first rule's baseline at 112.
    Border(cr, 40, kRulesWidth - 40, 78, 16);

    Lettering::Font(cr, Lettering::kSerif, true, 40);
    Lettering::Outlined(cr, "HOW TO PLAY", kRulesWidth / 2.0, 44, kRed, kGold, 1.5);

    // RulesTextSize changes the current font, so the loop sets the font again for every rule.
    const double size = RulesTextSize(cr);
    double y = kRulesTop;
    int number = 1;
    for (const std::string& rule : RuleTexts()) {
        cairo_new_sub_path(cr);
        // A disc 0.35 of the size above the baseline, with radius 0.7 of it; at size 22 that is
        // 7.7 px up and radius 15.4.
        cairo_arc(cr, 44, y - size * 0.35, size * 0.7, 0, kTau);
        Source(cr, kRed);
        cairo_fill(cr);
        // Numbers are bold at 0.85 of the size; the regular font is restored before the paragraph.
        Lettering::Font(cr, Lettering::kSans, true, size * 0.85);
        Lettering::Centred(cr, std::to_string(number++), 44, y - size * 0.35, kParchment);
        Lettering::Font(cr, Lettering::kSans, false, size);
        y = Lettering::Paragraph(cr, rule, kRulesLeft, y, kRulesWidth - kRulesLeft - 40, size * kLineSpacing, kBrown) + size * kRuleGap;
    }
    Source(cr, kRed);
    // The lower border is at 504, below the lowest allowed baseline of 486.
    Border(cr, 40, kRulesWidth - 40, kRulesHeight - 66, 12);
    Lettering::Font(cr, Lettering::kSans, true, 17);
    Lettering::Centred(cr, Disclaimer(), kRulesWidth / 2.0, kRulesHeight - 36, kRed);
    return picture;
}

std::unique_ptr<Picture> ScreenPainter::Loading() {
    auto picture = std::make_unique<Picture>(800, 600);
    cairo_t* cr = picture->Cairo();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.01, 0.02, 0.06);
    cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.10, 0.10, 0.24);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.20, 0.12, 0.16);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // A fixed seed gives the same stars on every run; each star draws four numbers in a fixed
    // order, so reordering the calls moves the stars.
    uint32_t state = 91;
    for (int i = 0; i < 300; ++i) {
        const double x = Noise::Between(state, 0, 800);
        // Stars fall in the top 420 px; the hills drawn later cover any that land below a ridge.
        const double y = Noise::Between(state, 0, 420);
        cairo_arc(cr, x, y, Noise::Between(state, 0.4f, 1.4f), 0, kTau);
        cairo_set_source_rgba(cr, 1, 1, 0.95, Noise::Between(state, 0.3f, 1));
        cairo_fill(cr);
    }
    // two ranges of hills
    const Colour hills[2] = {{0.08, 0.09, 0.16}, {0.03, 0.035, 0.05}};
    for (int range = 0; range < 2; ++range) {
        cairo_move_to(cr, 0, 600);
        for (int x = 0; x <= 800; x += 10) {
            // Range 0 centres at 430 and range 1 at 480, each swinging by up to 58 px; the nearer,
            // darker range is drawn second, over the first.
            const double h = 430 + range * 50 + 40 * std::sin(x * 0.011 + range * 2) + 18 * std::sin(x * 0.037 + range);
            cairo_line_to(cr, x, h);
        }
        cairo_line_to(cr, 800, 600);
        cairo_close_path(cr);
        Source(cr, hills[range]);
        cairo_fill(cr);
    }
    // the glow of a camp fire
    cairo_pattern_t* glow = cairo_pattern_create_radial(400, 560, 5, 400, 560, 160);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.7, 0.2, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.3, 0.05, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);

    Lettering::Font(cr, Lettering::kSerif, true, 110);
    Lettering::Outlined(cr, "WYNDALE", 400, 220, kGold, Colour{0.35, 0.08, 0.04}, 4);
    Lettering::Font(cr, Lettering::kSans, true, 30);
    Lettering::Centred(cr, "Loading...", 400, 330, Colour{0.92, 0.88, 0.78});
    return picture;
}

}  // namespace wyndale::mediakit
