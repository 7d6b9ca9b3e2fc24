/*
 * Cairo text helpers that all use the context's current font, so Font must be called before
 * measuring or drawing. Centred and Outlined place text by its ink box. Paragraph word-wraps text
 * from a baseline and returns where the next line would start.
 */
#include "art/Lettering.h"

#include <sstream>

namespace wyndale::mediakit {
namespace {

void SetColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// Moves to the point where the text's ink box is centred on (x, y).
void MoveToCentre(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Subtracting the bearings turns the ink box's centre into a pen position: a 40-wide box with
    // x bearing 2 starts at x − 22.
    cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing, y - extents.height / 2 - extents.y_bearing);
}

}  // namespace

void Lettering::Font(cairo_t* cr, const char* family, bool bold, double size) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double Lettering::Width(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The advance width, which includes trailing spacing, so the ink itself may be narrower.
    return extents.x_advance;
}

void Lettering::Centred(cairo_t* cr, const std::string& text, double x, double y, const Colour& colour) {
    MoveToCentre(cr, text, x, y);
    SetColour(cr, colour);
    cairo_show_text(cr, text.c_str());
    cairo_new_path(cr);  // no current point left for the next shape to join
}

void Lettering::Outlined(cairo_t* cr, const std::string& text, double x, double y, const Colour& fill, const Colour& outline,
                         double outlineWidth) {
    MoveToCentre(cr, text, x, y);
    cairo_text_path(cr, text.c_str());
    SetColour(cr, outline);
    // The stroke is centred on the glyph outline and the fill then covers its inner half, so
    // doubling the width leaves outlineWidth showing outside.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColour(cr, fill);
    cairo_fill(cr);
}

double Lettering::Paragraph(cairo_t* cr, const std::string& text, double x, double y, double width, double lineHeight,
                            const Colour& colour, bool draw) {
    SetColour(cr, colour);
    std::istringstream words(text);
    std::string word;
    std::string line;
    auto flush = [&] {
        if (line.empty()) return;
        if (draw) {
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, line.c_str());
            cairo_new_path(cr);
        }
        y += lineHeight;
        line.clear();
    };
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        // Greedy wrap: a word that would push the line past width starts a new line. A single word
        // wider than width still gets a line to itself.
        if (!line.empty() && Width(cr, candidate) > width) flush();
        line = line.empty() ? word : line + " " + word;
    }
    // With draw false nothing is shown, and the result gives the height the text would take; empty
    // text returns y unchanged.
    flush();
    return y;
}

}  // namespace wyndale::mediakit
