// Text on pictures with cairo's own font selection over the fonts installed on the system
// ("DejaVu Sans" and "DejaVu Serif" from the Debian font packages): centred lines, outlined
// lines, and paragraphs wrapped to a width.
#pragma once

#include "art/Picture.h"

#include <cairo.h>

#include <string>

namespace wyndale::mediakit {

class Lettering {
public:
    static constexpr const char* kSans = "DejaVu Sans";
    static constexpr const char* kSerif = "DejaVu Serif";

    // Selects the family, bold or not, at the size in pixels.
    static void Font(cairo_t* cr, const char* family, bool bold, double size);
    // The width in pixels of the text in the current font.
    static double Width(cairo_t* cr, const std::string& text);
    // Fills the text centred on (x, y) (its ink box's centre), in the colour.
    static void Centred(cairo_t* cr, const std::string& text, double x, double y, const Colour& colour);
    // The same with an outline of the width in the outline colour drawn under the fill.
    static void Outlined(cairo_t* cr, const std::string& text, double x, double y, const Colour& fill, const Colour& outline,
                         double outlineWidth);
    // Fills the text wrapped to the width from (x, y) (the first baseline), or only measures it
    // when not `draw`; returns the y after the last line.
    static double Paragraph(cairo_t* cr, const std::string& text, double x, double y, double width, double lineHeight,
                            const Colour& colour, bool draw = true);
};

}  // namespace wyndale::mediakit
