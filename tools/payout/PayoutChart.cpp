/*
 * Draws a PayoutReport's samples as a PNG with cairo. The upper panel shows the running payout
 * percentage with a flat line at the configured percentage, and the lower panel shows the Main and
 * Cashpot balances. WritePayoutChart sizes both panels and gives each a value range from RangeOf.
 * It then draws frames, lines and legends onto one white image surface and writes that out. Each
 * Panel maps values to rows with Y, and a game number to x by its share of the last sample's game
 * number.
 */
#include "PayoutChart.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace wyndale::payout {
namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 640;
// Left and top margin; the panels fill the 1000×640 image less these margins, as sized in
// WritePayoutChart.
constexpr double kMargin = 70;
constexpr double kPanelGap = 50;

struct Colour {
    double r, g, b;
};
constexpr Colour kPayoutColour{0.10, 0.35, 0.75};
constexpr Colour kTargetColour{0.80, 0.15, 0.15};
constexpr Colour kMainColour{0.15, 0.55, 0.20};
constexpr Colour kCashpotColour{0.85, 0.55, 0.05};

struct Panel {
    double left, top, width, height;  // pixels
    double low, high;                 // value range
    // Puts low at the bottom edge and high at the top: with top 70, height 225, low 20 and high
    // 40, the value 30 lands at row 182.5. Values outside low..high land outside the panel.
    double Y(double value) const { return top + height - (value - low) / (high - low) * height; }
};

void Text(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void Frame(cairo_t* cr, const Panel& panel, const std::string& title, uint64_t games) {
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, panel.left, panel.top, panel.width, panel.height);
    cairo_stroke(cr);
    cairo_set_font_size(cr, 13);
    Text(cr, panel.left, panel.top - 8, title);
    cairo_set_font_size(cr, 11);
    // Five ticks at the quarters of both axes: value labels sit 60 pixels left of the panel at
    // their rows, and game counts sit 16 pixels below it.
    for (int tick = 0; tick <= 4; ++tick) {
        const double value = panel.low + (panel.high - panel.low) * tick / 4;
        char label[32];
        std::snprintf(label, sizeof label, "%.2f", value);
        Text(cr, panel.left - 60, panel.Y(value) + 4, label);
        const double x = panel.left + panel.width * tick / 4;
        std::snprintf(label, sizeof label, "%llu", static_cast<unsigned long long>(games * tick / 4));
        // Shifts each game label left by a growing share of its rough width (6 pixels a
        // character): none at the first tick and all of it at the last, so the last label ends
        // near the right edge.
        Text(cr, x - 6.0 * static_cast<double>(std::strlen(label)) * tick / 4, panel.top + panel.height + 16, label);
    }
}

void Line(cairo_t* cr, const Panel& panel, const std::vector<RunSample>& samples, uint64_t games, Colour colour,
          const std::function<double(const RunSample&)>& value) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, 1.5);
    for (size_t i = 0; i < samples.size(); ++i) {
        // x is the sample's game number as a share of the last one, so samples are spread by game
        // and not by index.
        const double x = panel.left + panel.width * static_cast<double>(samples[i].game) / static_cast<double>(games);
        // Values outside the panel's range are pinned to its top or bottom edge and do not draw
        // past the frame.
        const double y = std::clamp(panel.Y(value(samples[i])), panel.top, panel.top + panel.height);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

void Legend(cairo_t* cr, double x, double y, Colour colour, const std::string& text) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_rectangle(cr, x, y - 9, 14, 10);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Text(cr, x + 20, y, text);
}

// A range around the values with a little room above and below.
std::pair<double, double> RangeOf(const std::vector<double>& values) {
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    // The span is at least 1 so that flat values still get room: 28..32 gives 27.8..32.2, while
    // values all at 30 give 29.95..30.05. At least one value is needed.
    const double span = std::max(*high - *low, 1.0);
    return {*low - span * 0.05, *high + span * 0.05};
}

}  // namespace

bool WritePayoutChart(const std::string& path, const PayoutReport& report, double configuredPercent) {
    const std::vector<RunSample>& samples = report.Samples();
    // With no samples there is nothing to scale or plot, so no file is written and false is
    // returned.
    if (samples.empty()) return false;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight), &cairo_surface_destroy);
    // context is declared after surface and so is destroyed before it, releasing the drawing
    // context before the surface it draws on.
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), &cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Fills the whole image with white before anything is drawn.
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    const uint64_t games = samples.back().game;
    // The two panels are stacked with kPanelGap between them: (640 - 140 - 50) / 2 gives 225
    // pixels each, and the width 1000 - 70 - 30 gives 900.
    const double panelHeight = (kHeight - 2 * kMargin - kPanelGap) / 2;
    const double panelWidth = kWidth - kMargin - 30;

    // balances holds both Main and Cashpot values so that the two lines share one scale in the
    // lower panel.
    std::vector<double> percents{configuredPercent};
    std::vector<double> balances;
    for (const RunSample& sample : samples) {
        percents.push_back(sample.payoutPercent);
        balances.push_back(sample.mainBalance);
        balances.push_back(sample.cashpotBalance);
    }
    // The running payout swings wildly over the first games; the scale follows the later ones.
    const size_t settled = percents.size() / 20;
    // Leaves the first twentieth of the values out of the scale: with 201 values, the first 10 are
    // skipped. The configured percentage is added back so that its line stays inside the panel.
    std::vector<double> shown(percents.begin() + static_cast<long>(settled), percents.end());
    shown.push_back(configuredPercent);
    const auto [percentLow, percentHigh] = RangeOf(shown);
    const Panel payout{kMargin, kMargin, panelWidth, panelHeight, percentLow, percentHigh};
    const auto [balanceLow, balanceHigh] = RangeOf(balances);
    const Panel money{kMargin, kMargin + panelHeight + kPanelGap, panelWidth, panelHeight, balanceLow, balanceHigh};

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Frame(cr, payout, "Running payout (% of stakes)", games);
    Frame(cr, money, "Balances (pence) over games played", games);
    cairo_set_source_rgb(cr, kTargetColour.r, kTargetColour.g, kTargetColour.b);
    cairo_set_line_width(cr, 1);
    // The target line spans the full width of the payout panel at the configured percentage.
    cairo_move_to(cr, payout.left, payout.Y(configuredPercent));
    cairo_line_to(cr, payout.left + payout.width, payout.Y(configuredPercent));
    cairo_stroke(cr);
    Line(cr, payout, samples, games, kPayoutColour, [](const RunSample& s) { return s.payoutPercent; });
    Line(cr, money, samples, games, kMainColour, [](const RunSample& s) { return s.mainBalance; });
    Line(cr, money, samples, games, kCashpotColour, [](const RunSample& s) { return s.cashpotBalance; });
    Legend(cr, kMargin + 260, kMargin - 8, kPayoutColour, "realised");
    Legend(cr, kMargin + 360, kMargin - 8, kTargetColour, "configured");
    Legend(cr, kMargin + 300, money.top - 8, kMainColour, "Main");
    Legend(cr, kMargin + 380, money.top - 8, kCashpotColour, "Cashpot");
    // False when cairo cannot write the PNG to path.
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace wyndale::payout
