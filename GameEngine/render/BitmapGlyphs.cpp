/*
 * Scans a font picture whose characters are stacked in equal-height cells, one cell per character
 * of the set, then measures, wraps and draws text with the glyph rectangles it found. Scan must
 * run first, since it fills the glyph list and line height that every other method reads. Draw
 * starts new lines at the positions WrapLines gives. CopyGlyph scales each glyph into the target
 * by nearest-pixel sampling, blending when the target has alpha.
 */
#include "render/BitmapGlyphs.h"

#include <algorithm>
#include <optional>

namespace tavn {

namespace {

constexpr uint32_t kBackgroundColour = 0x00FF00FF;  // magenta marks empty pixels of pictures without alpha
constexpr int kUnbounded = -1;

// pitch is a row's length in bytes, so the row is located in bytes before 32-bit pixels are
// indexed.
uint32_t PixelAt(const PixelTarget& picture, int x, int y) {
    return reinterpret_cast<const uint32_t*>(picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch)[x];
}

bool IsBackground(const PixelTarget& picture, uint32_t pixel) {
    // With alpha, only fully transparent pixels are background; without it, the low 24 bits must
    // equal the magenta key, whatever the top byte holds.
    return picture.hasAlpha ? (pixel >> 24) == 0 : (pixel & 0x00FFFFFF) == kBackgroundColour;
}

bool ColumnIsBackground(const PixelTarget& picture, int column, int top, int bottom) {
    for (int row = top; row < bottom; ++row) {
        if (!IsBackground(picture, PixelAt(picture, column, row))) return false;
    }
    return true;
}

// The source pixel over the destination pixel, both straight colour with alpha.
uint32_t BlendOver(uint32_t source, uint32_t destination) {
    const uint32_t sourceAlpha = source >> 24;
    if (sourceAlpha == 0xFF) return source;
    // This is the over operator on straight alpha. For example, source alpha 128 over destination
    // alpha 255 gives a destination weight of 255*127/255 = 127 and a result alpha of 255; each
    // channel is then the weighted average.
    const uint32_t destinationWeight = (destination >> 24) * (255 - sourceAlpha) / 255;
    const uint32_t alpha = sourceAlpha + destinationWeight;
    // When both pixels are transparent, returning 0 avoids dividing by zero in mix.
    if (alpha == 0) return 0;
    auto mix = [&](int shift) {
        const uint32_t weighted = ((source >> shift) & 0xFF) * sourceAlpha + ((destination >> shift) & 0xFF) * destinationWeight;
        return (weighted / alpha) << shift;
    };
    return (alpha << 24) | mix(16) | mix(8) | mix(0);
}

}  // namespace

bool BitmapGlyphs::Scan(const PixelTarget& picture, std::string_view characterSet) {
    glyphs_.clear();
    lineHeight_ = 0;
    if (picture.pixels == nullptr || picture.width <= 0 || characterSet.empty()) return false;
    // Each character gets height / set-size rows: 160 rows and 10 characters give 16-row cells,
    // and leftover rows at the bottom are ignored.
    const int cellHeight = picture.height / static_cast<int>(characterSet.size());
    for (size_t index = 0; index < characterSet.size(); ++index) {
        const int top = static_cast<int>(index) * cellHeight;
        const int bottom = top + cellHeight;
        // The right edge moves left past background columns, stopping at column 0 for a blank
        // cell; the left edge is always 0.
        int right = picture.width - 1;
        while (right > 0 && ColumnIsBackground(picture, right, top, bottom)) --right;
        glyphs_.push_back({static_cast<unsigned char>(characterSet[index]), {0, top, right, bottom}});
        lineHeight_ = std::max(lineHeight_, cellHeight);
    }
    return true;
}

const BitmapGlyph* BitmapGlyphs::Find(unsigned char character) const {
    const auto found = std::find_if(glyphs_.begin(), glyphs_.end(), [&](const BitmapGlyph& glyph) { return glyph.character == character; });
    return found == glyphs_.end() ? nullptr : &*found;
}

float BitmapGlyphs::Advance(unsigned char character, int spacing) const {
    if (const BitmapGlyph* glyph = Find(character)) return static_cast<float>(glyph->rectangle.Width() + spacing);
    // A character missing from the set, space included, advances by half the last glyph's width
    // plus spacing.
    const int lastWidth = glyphs_.empty() ? 0 : glyphs_.back().rectangle.Width();
    return static_cast<float>(lastWidth) / 2.0f + static_cast<float>(spacing);
}

TextSize BitmapGlyphs::Measure(std::string_view text, int spacing, float scaleX) const {
    int width = 0;
    int tallest = 0;
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        width += static_cast<int>(Advance(code, spacing) * scaleX);
        if (const BitmapGlyph* glyph = Find(code)) tallest = std::max(tallest, glyph->rectangle.Height());
    }
    // The last character's spacing is taken off and one is added to each size, so empty text
    // measures 1 - spacing wide and 1 high.
    return {width - spacing + 1, tallest + 1};
}

std::vector<BitmapGlyphs::LineBreak> BitmapGlyphs::WrapLines(std::string_view text, int spacing, float scaleX, int lineWidth) const {
    std::vector<LineBreak> breaks;
    size_t lineStart = 0;
    int width = 0;
    std::optional<size_t> space;  // the line's last space
    int widthBeforeSpace = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        const auto code = static_cast<unsigned char>(text[index]);
        if (code == ' ') {
            space = index;
            widthBeforeSpace = width;
        }
        const int advance = static_cast<int>(Advance(code, spacing) * scaleX);
        width += advance;
        if (width <= lineWidth) continue;
        // The break goes before the overflowing character by default, but an overflowing non-space
        // moves it back to the line's last space.
        LineBreak lineBreak{index, width - advance};
        if (code != ' ' && space) lineBreak = {*space, widthBeforeSpace};
        // A character wider than the whole line stays on a line of its own.
        if (lineBreak.position == lineStart) lineBreak = {index + 1, width};
        breaks.push_back(lineBreak);
        lineStart = lineBreak.position;
        while (lineStart < text.size() && text[lineStart] == ' ') ++lineStart;
        // Setting index to lineStart - 1 lets the loop's increment land on the new line's first
        // non-space character, with the width counted again from zero.
        index = lineStart - 1;
        width = 0;
        space.reset();
    }
    return breaks;
}

PixelRect BitmapGlyphs::Draw(const PixelTarget& picture, const PixelTarget& target, const PixelRect& rectangle,
                             std::string_view text, int spacing, float scaleX, float scaleY) const {
    // A right or bottom of -1 turns off both wrapping and the bottom clip.
    const bool bounded = rectangle.right != kUnbounded && rectangle.bottom != kUnbounded;
    const std::vector<LineBreak> breaks = bounded ? WrapLines(text, spacing, scaleX, rectangle.Width()) : std::vector<LineBreak>{};
    auto nextBreak = breaks.begin();
    int penX = rectangle.left;
    int penY = rectangle.top;
    for (size_t index = 0; index < text.size(); ++index) {
        if (nextBreak != breaks.end() && index == nextBreak->position) {
            ++nextBreak;
            penX = rectangle.left;
            penY += lineHeight_;
            while (index < text.size() && text[index] == ' ') ++index;
            if (index == text.size()) break;
        }
        if (bounded && penY >= rectangle.bottom) break;
        const auto code = static_cast<unsigned char>(text[index]);
        if (const BitmapGlyph* glyph = Find(code)) {
            CopyGlyph(picture, glyph->rectangle, target, penX, penY, static_cast<int>(static_cast<float>(glyph->rectangle.Width()) * scaleX),
                      static_cast<int>(static_cast<float>(glyph->rectangle.Height()) * scaleY));
        }
        penX += static_cast<int>(Advance(code, spacing) * scaleX);
    }
    return {penX, rectangle.top, rectangle.right, rectangle.bottom};
}

void BitmapGlyphs::CopyGlyph(const PixelTarget& picture, const PixelRect& glyph, const PixelTarget& target,
                             int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Drawing is clipped to the target's edges and starts at the first visible offset when x or y
    // is negative. Sampling scales each offset back into the glyph, so a 10-wide glyph drawn 20
    // wide reads each source column twice.
    for (int row = std::max(0, -y); row < height && y + row < target.height; ++row) {
        const int sourceRow = glyph.top + row * glyph.Height() / height;
        auto* destination = reinterpret_cast<uint32_t*>(target.pixels + static_cast<ptrdiff_t>(y + row) * target.pitch);
        for (int column = std::max(0, -x); column < width && x + column < target.width; ++column) {
            const uint32_t source = PixelAt(picture, glyph.left + column * glyph.Width() / width, sourceRow);
            const bool visible = !IsBackground(picture, source);
            uint32_t& pixel = destination[x + column];
            if (target.hasAlpha) {
                // Into an alpha target, a picture without alpha has its background made fully
                // transparent and its other pixels opaque before blending; into a target without
                // alpha, background pixels leave the destination unchanged.
                pixel = BlendOver(picture.hasAlpha ? source : (visible ? source | 0xFF000000 : 0), pixel);
            } else if (visible) {
                pixel = source | 0xFF000000;
            }
        }
    }
}

}  // namespace tavn
