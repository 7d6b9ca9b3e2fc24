// The glyphs of a bitmap font: a picture holding one equal cell per character, stacked top to
// bottom in the order of the font's character set. Each glyph starts at the cell's left edge and
// ends where its last column with a visible pixel is. Measures text in those glyphs and copies
// them into pixels, scaled, left-aligned and wrapped at spaces in a bounding rectangle.
#pragma once

#include "render/CImageLoader.h"
#include "render/PixelCanvas.h"

#include <string_view>
#include <vector>

namespace tavn {

struct BitmapGlyph {
    unsigned char character = 0;  // the character it draws
    PixelRect rectangle;          // its cell part in the font picture
};

struct TextSize {
    int width = 0;
    int height = 0;
};

class BitmapGlyphs {
public:
    // Reads the glyphs of the character set from the picture; false when the picture is empty.
    bool Scan(const PixelTarget& picture, std::string_view characterSet);

    // The size of the text: the advances (times the scale) and the tallest glyph met, plus one each.
    TextSize Measure(std::string_view text, int spacing, float scaleX) const;

    // Copies the text's glyphs from the picture into the target from the rectangle's left and top;
    // with right and bottom given (not -1), wraps lines at the rectangle's width and stops at its
    // bottom. Returns the drawn rectangle: the pen's last x, then the rectangle's top, right and
    // bottom.
    PixelRect Draw(const PixelTarget& picture, const PixelTarget& target, const PixelRect& rectangle,
                   std::string_view text, int spacing, float scaleX, float scaleY) const;

    const std::vector<BitmapGlyph>& Glyphs() const { return glyphs_; }
    int LineHeight() const { return lineHeight_; }

private:
    struct LineBreak {
        size_t position = 0;  // index of the first character not on the line
        int width = 0;        // the line's width
    };

    const BitmapGlyph* Find(unsigned char character) const;
    float Advance(unsigned char character, int spacing) const;
    std::vector<LineBreak> WrapLines(std::string_view text, int spacing, float scaleX, int lineWidth) const;
    static void CopyGlyph(const PixelTarget& picture, const PixelRect& glyph, const PixelTarget& target,
                          int x, int y, int width, int height);

    std::vector<BitmapGlyph> glyphs_;  // one per character of the set, in its order
    int lineHeight_ = 0;               // the tallest glyph
};

}  // namespace tavn
