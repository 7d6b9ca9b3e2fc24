/*
 * Draws text into 32-bit pixel buffers and images, either with a TrueType face through cairo or
 * with a bitmap font whose glyphs are scanned from a loaded picture. The public settings (size,
 * colours, shadow, outline, gradient, fill, alignment) are read at draw time. Measuring stores its
 * result in measured_, and every draw stores its rectangle in lastDrawn_, so print calls measure
 * first, size the image from that, then draw into it. Fitting varies size for a while and puts it
 * back afterwards. Unbounded rectangles lay text out line by line; bounded ones wrap words and
 * shrink the font until the text fits the box.
 */
#include "render/CText2D.h"

#include "archive/IrrlichtReadFile.h"
#include "archive/MediaFiles.h"
#include "core/IrrlichtRef.h"
#include "text/TextUtilities.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tavn {

namespace {

// The face name follows this separator after a font file, as in "font.ttf::Face".
constexpr std::string_view kFaceSeparator = "::";
constexpr std::array<std::string_view, 2> kFontFileMarks = {".ttf::", ".TTF::"};
// Integer division: size 24 gives a 4-pixel margin on each side, and sizes under 6 give none.
constexpr int kLayoutMarginDivisor = 6;  // the block's side margin is this fraction of the size
// Limits the boxed shrink loop to this many passes, on top of its smallest-size stop.
constexpr int kMaxShrinkSteps = 1024;
constexpr int kSmallestBoxedSize = 1;
// Fitting grows the size in steps of this many pixels, so fitted sizes are always even.
constexpr int kFitSizeStep = 2;
// Gradient direction codes. Any other value draws the gradient vertically, top to bottom.
constexpr int kDirectionHorizontal = 3;
constexpr int kDirectionForwardDiagonal = 5;
constexpr int kDirectionBackwardDiagonal = 6;
// Used wherever the image context carries no archive, so fonts and fill pictures are looked up
// without one.
const ArchiveSelection kNoArchive;

// The outline's eight copies, clockwise from above.
constexpr std::array<std::array<int, 2>, 8> kOutlineDirections = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// A one-pixel surface to measure text on.
class ScratchContext {
public:
    // Measurement needs a cairo context with a font but no real target. A 1 × 1 image is enough,
    // and it is freed with the context when the object leaves scope.
    ScratchContext()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), context_(cairo_create(surface_)) {}
    ~ScratchContext() {
        cairo_destroy(context_);
        cairo_surface_destroy(surface_);
    }
    ScratchContext(const ScratchContext&) = delete;
    ScratchContext& operator=(const ScratchContext&) = delete;
    cairo_t* Get() const { return context_; }

private:
    cairo_surface_t* surface_;
    cairo_t* context_;
};

// Latin-1 text as UTF-8, which cairo takes.
std::string Utf8FromLatin1(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (code < 0x80) {
            converted.push_back(character);
        } else {
            // Each byte from 0x80 up becomes two bytes. For example, 0xE9 becomes 0xC3 0xA9: 0xC0
            // | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
            converted.push_back(static_cast<char>(0xC0 | (code >> 6)));
            converted.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return converted;
}

double Advance(cairo_t* context, const std::string& utf8) {
    cairo_text_extents_t extents;
    cairo_text_extents(context, utf8.c_str(), &extents);
    // Returns the pen advance rather than the inked width, so trailing spaces and side bearings
    // count.
    return extents.x_advance;
}

// The text's words, wrapped greedily into lines no wider than `width`; a word wider than the
// width keeps a line of its own. Line feeds always break.
std::vector<std::string> WrapWords(cairo_t* context, std::string_view text, double width) {
    std::vector<std::string> lines;
    // If SplitText gives nothing, the text is handled as one empty paragraph, which still yields
    // one empty line.
    for (const std::string& paragraph : SplitText('\n', text).value_or(std::vector<std::string>{""})) {
        std::string line;
        for (const std::string& word : SplitText(' ', Trim(paragraph, "\r")).value_or(std::vector<std::string>{})) {
            // Empty words from doubled spaces are dropped, so runs of spaces collapse to one.
            if (word.empty()) continue;
            const std::string longer = line.empty() ? Utf8FromLatin1(word) : line + " " + Utf8FromLatin1(word);
            // A line is broken only when it already holds a word, so a word wider than the box
            // starts and keeps its own line instead of looping.
            if (!line.empty() && Advance(context, longer) > width) {
                lines.push_back(line);
                line = Utf8FromLatin1(word);
            } else {
                line = longer;
            }
        }
        // Each paragraph adds its last line even when empty, so blank lines in the text keep their
        // height.
        lines.push_back(line);
    }
    return lines;
}

// The picture as a cairo surface, decoded by the video driver; none without a 3D device.
cairo_surface_t* LoadFillPicture(irr::video::IVideoDriver* driver, const std::string& name, const ArchiveSelection& archive) {
    if (driver == nullptr || name.empty()) return nullptr;
    OpenedFile opened = OpenMediaFile(name.c_str(), archive);
    // Same rule as picture loading: a reader for an archive whose member was missing is refused.
    if (!opened.reader || opened.memberMissing) return nullptr;
    IrrlichtReadFile file(std::move(opened.reader), name.c_str());
    const IrrlichtRef<irr::video::IImage> picture = Adopt(driver->createImageFromFile(&file));
    if (!picture) return nullptr;
    const irr::core::dimension2du size = picture->getDimension();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.Width), static_cast<int>(size.Height));
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        const PixelTarget target{cairo_image_surface_get_data(surface), static_cast<int>(size.Width), static_cast<int>(size.Height),
                                 cairo_image_surface_get_stride(surface), true};
        for (irr::u32 row = 0; row < size.Height; ++row) {
            auto* pixels = reinterpret_cast<uint32_t*>(target.pixels + static_cast<ptrdiff_t>(row) * target.pitch);
            for (irr::u32 column = 0; column < size.Width; ++column) pixels[column] = picture->getPixel(column, row).color;
        }
        // cairo's ARGB32 format holds premultiplied colour, so the straight-alpha pixels from the
        // decoder are converted before cairo reads them.
        PixelCanvas::Premultiply(target);
        // Tells cairo its pixels were written directly, so cached copies of them are not used.
        cairo_surface_mark_dirty(surface);
    }
    // The caller owns the returned surface and must destroy it.
    return surface;
}

void ClearAlpha(uint8_t* pixels, int pitch, const irr::core::dimension2du& size) {
    for (irr::u32 row = 0; row < size.Height; ++row) {
        auto* line = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(row) * pitch);
        // Zeroes every pixel's alpha, leaving colour, so only pixels the text draws become visible
        // in the image.
        for (irr::u32 column = 0; column < size.Width; ++column) line[column] &= 0x00FFFFFF;
    }
}

// Returns a copy of the context pointing at another archive. The constructor uses it to give the
// font picture the loader's own archive copy.
ImageContext WithArchive(ImageContext context, const ArchiveSelection* archive) {
    context.archive = archive;
    return context;
}

}  // namespace

// TrueType text laid out in lines.
struct CText2D::Layout {
    std::vector<std::string> lines;  // UTF-8
    std::vector<double> lineWidths;  // each line's advance
    double blockWidth = 0;           // the widest line
    double lineHeight = 0;           // the font's line spacing
    double ascent = 0;               // baseline below a line's top
    double margin = 0;               // room left and right of the block

    double Width() const { return blockWidth + 2 * margin; }
    double Height() const { return lineHeight * static_cast<double>(lines.size()); }
};

CText2D::CText2D(const ImageContext& context, FontLibrary& fonts, bool deviceAntiAliases)
    : context_(context),
      fonts_(fonts),
      antiAlias_(!deviceAntiAliases),
      fontArchive_(context.archive != nullptr ? *context.archive : kNoArchive),
      fontPicture_(WithArchive(context, &fontArchive_)) {}

// Resets size, colour and face each time. A null name selects the default system face. For
// example, "fonts/a.ttf::Bold Face" gives the file "fonts/a.ttf" and the face "Bold Face". A name
// without the mark is used whole as the file, with no face name.
bool CText2D::SetTrueTypeFont(const char* name, int pixelSize) {
    size = pixelSize;
    textColour = kOpaqueWhite;
    kind_ = Kind::TrueType;
    fontFile_.clear();
    faceName_ = kDefaultFace;
    if (name == nullptr) return true;
    fontFile_ = name;
    faceName_.clear();
    for (const std::string_view mark : kFontFileMarks) {
        const size_t at = fontFile_.find(mark);
        if (at == std::string::npos) continue;
        faceName_ = fontFile_.substr(at + mark.size());
        // Cuts the name back to the end of ".ttf", dropping the two separator characters and the
        // face after them.
        fontFile_.resize(at + mark.size() - kFaceSeparator.size());
        break;
    }
    return true;
}

bool CText2D::LoadBitmapFont(const char* picture, const char* password, const char* characterSet) {
    // The font kind is cleared first, so any failure leaves no usable font rather than the
    // previous one.
    kind_ = Kind::None;
    if (picture == nullptr || characterSet == nullptr) return false;
    fontArchive_.SetPassword(password != nullptr ? password : "");
    if (!fontPicture_.Load(picture)) return false;
    const std::optional<PixelTarget> picturePixels = LockFontPicture();
    if (!picturePixels) return false;
    const bool scanned = glyphs_.Scan(*picturePixels, characterSet);
    // The picture is unlocked whether or not the scan succeeded; glyph data needed later is taken
    // from it again under a new lock.
    fontPicture_.UnlockPixels();
    if (scanned) kind_ = Kind::Bitmap;
    return scanned;
}

std::optional<PixelTarget> CText2D::LockFontPicture() {
    const irr::video::ITexture* texture = fontPicture_.Texture();
    // Only 32-bit A8R8G8B8 textures can be read as glyph pixels. A surface-backed picture has no
    // texture and passes.
    if (texture != nullptr && texture->getColorFormat() != irr::video::ECF_A8R8G8B8) return std::nullopt;
    uint8_t* pixels = fontPicture_.LockPixels();
    if (pixels == nullptr) return std::nullopt;
    // Renderers that shrink pictures into their textures hold the glyphs at the texture's size.
    int width = fontPicture_.Width();
    int height = fontPicture_.Height();
    if (texture != nullptr) {
        width = std::min(width, static_cast<int>(texture->getSize().Width));
        height = std::min(height, static_cast<int>(texture->getSize().Height));
    }
    // Every loaded picture carries alpha: pictures without their own have magenta keyed to 0.
    return PixelTarget{pixels, width, height, fontPicture_.Pitch(), true};
}

// The variadic entry points format their arguments into one string and hand it to the string-based
// method below.
TextSize CText2D::Measure(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    return MeasureText(text);
}

PixelRect CText2D::DrawToPixels(const PixelTarget& target, const PixelRect& rectangle, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    return DrawText(target, rectangle, text);
}

std::optional<PixelRect> CText2D::PrintToImage(CImage2D& image, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    return PrintText(image, text);
}

PixelRect CText2D::PrintToImageFit(CImage2D& image, int maxWidth, int maxHeight, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    return PrintFitted(image, maxWidth, maxHeight, text);
}

const std::vector<TextSize>& CText2D::PrintCharsToImages(const std::vector<CImage2D*>& images, int maxWidth, int maxHeight,
                                                          const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    // The result holds the total size first, followed by one size per character printed. It stays
    // valid until the next call.
    characterSizes_.clear();
    TextSize total;
    if (!images.empty() && images.front() != nullptr && !text.empty()) {
        // The whole text is fitted into the first image only so that measured_ holds its width,
        // from which the space width is taken.
        PrintFitted(*images.front(), maxWidth, maxHeight, text);
        // Spaces get two thirds of the average character width. For example, 120 pixels over 10
        // characters gives 120 / 10 * 2 / 3 = 8.
        const int spaceWidth = measured_.width / static_cast<int>(text.size()) * 2 / 3;
        // Characters beyond the number of images get no entry and no image.
        for (size_t index = 0; index < text.size() && index < images.size(); ++index) {
            const char character = text[index];
            // Blanks and missing images draw nothing. They take the space width and the tallest
            // height seen so far.
            if (character == ' ' || character == '\t' || character == '\n' || character == '\r' || images[index] == nullptr) {
                characterSizes_.push_back({spaceWidth, total.height});
                continue;
            }
            PrintFitted(*images[index], maxWidth, maxHeight, std::string(1, character));
            // The shadow's horizontal offset is taken off each glyph so characters placed side by
            // side do not keep a gap for every shadow. spacing is added instead.
            const TextSize glyph{measured_.width - (shadowOn ? shadowX : 0) + spacing, measured_.height};
            characterSizes_.push_back(glyph);
            total.width += glyph.width;
            total.height = std::max(total.height, glyph.height);
        }
    }
    // The shadow's vertical offset is also taken off the total, even when no image was printed and
    // the height is 0.
    if (shadowOn) total.height -= shadowY;
    characterSizes_.insert(characterSizes_.begin(), total);
    return characterSizes_;
}

TextSize CText2D::MeasureText(const std::string& text) {
    switch (kind_) {
        case Kind::TrueType: measured_ = MeasureTrueType(text); break;
        case Kind::Bitmap: measured_ = glyphs_.Measure(text, spacing, scaleX); break;
        case Kind::None: measured_ = {}; break;
    }
    // The result is kept in measured_ as well as returned; the character printing and fitting code
    // read it back.
    return measured_;
}

PixelRect CText2D::DrawText(const PixelTarget& target, const PixelRect& rectangle, const std::string& text) {
    // Both far edges must be set for word-wrapped boxed drawing. A rectangle with either edge
    // unbounded draws plain lines from its top-left corner.
    const bool bounded = rectangle.right != kUnbounded && rectangle.bottom != kUnbounded;
    switch (kind_) {
        case Kind::TrueType:
            // Only TrueType fonts wrap in a box. Bitmap fonts always take the rectangle as given.
            lastDrawn_ = bounded ? DrawBoxed(target, rectangle, text) : DrawTrueType(target, rectangle.left, rectangle.top, text);
            break;
        case Kind::Bitmap: lastDrawn_ = DrawBitmap(target, rectangle, text); break;
        case Kind::None: lastDrawn_ = {}; break;
    }
    return lastDrawn_;
}

std::optional<PixelRect> CText2D::PrintText(CImage2D& image, const std::string& text) {
    const TextSize measured = MeasureText(text);
    // Nothing measurable means no image is made, and the caller gets no rectangle.
    if (measured.width == 0 || measured.height == 0) return std::nullopt;
    PrintIntoImage(image, measured, text);
    return lastDrawn_;
}

PixelRect CText2D::PrintFitted(CImage2D& image, int maxWidth, int maxHeight, const std::string& text) {
    const int savedSize = size;
    TextSize measured;
    // With no limits the current size is used as it is.
    if (maxWidth == kUnbounded && maxHeight == kUnbounded) {
        measured = MeasureText(text);
    } else {
        auto exceeds = [&](auto beyond) {
            return (maxWidth != kUnbounded && beyond(measured.width, maxWidth)) ||
                   (maxHeight != kUnbounded && beyond(measured.height, maxHeight));
        };
        // Sizes are tried from 2 upward in even steps until the text reaches a limit or
        // kMaxFitSize. If the last size overshoots, it steps back one. For example, limits hit
        // only at 30 leave size at 28 for drawing.
        size = 0;
        do {
            size += kFitSizeStep;
            measured = MeasureText(text);
        } while (!exceeds(std::greater_equal<int>()) && size < kMaxFitSize);
        if (exceeds(std::greater<int>())) size -= kFitSizeStep;
    }
    image.hasAlpha = true;
    PrintIntoImage(image, measured, text);
    // The fitted size is used for this print only. The caller's size is restored afterwards.
    size = savedSize;
    return lastDrawn_;
}

void CText2D::PrintIntoImage(CImage2D& image, const TextSize& measured, const std::string& text) {
    // The image is made one pixel larger than the measured text on each axis, so truncated
    // fractional widths are not clipped.
    const PixelRect area{0, 0, measured.width + 1, measured.height + 1};
    if (!image.Load(nullptr, &area)) return;
    uint8_t* pixels = image.LockPixels();
    if (pixels == nullptr) return;
    const PixelRect unbounded{0, 0, kUnbounded, kUnbounded};
    irr::video::ITexture* texture = image.Texture();
    // A surface-backed image or a 32-bit texture is drawn into directly. Any other texture format
    // is treated as 16-bit.
    if (texture == nullptr || texture->getColorFormat() == irr::video::ECF_A8R8G8B8) {
        // A fresh texture's alpha is cleared across its whole allocated size, which can exceed the
        // drawn area, so padding stays transparent.
        if (texture != nullptr) ClearAlpha(pixels, image.Pitch(), texture->getSize());
        DrawText({pixels, area.right, area.bottom, image.Pitch(), targetHasAlpha}, unbounded, text);
    } else {
        // Textures of 16 bits: the text is drawn in 32 bits and converted.
        std::vector<uint32_t> drawn(static_cast<size_t>(area.right) * static_cast<size_t>(area.bottom), 0);
        // The scratch buffer is tightly packed, so its pitch is exactly width * 4 bytes.
        DrawText({reinterpret_cast<uint8_t*>(drawn.data()), area.right, area.bottom, area.right * 4, true}, unbounded, text);
        for (int row = 0; row < area.bottom; ++row) {
            auto* line = reinterpret_cast<uint16_t*>(pixels + static_cast<ptrdiff_t>(row) * image.Pitch());
            for (int column = 0; column < area.right; ++column) {
                // Each pixel is reduced to one alpha bit, so anti-aliased edges become fully
                // opaque or fully clear.
                line[column] = irr::video::A8R8G8B8toA1R5G5B5(drawn[static_cast<size_t>(row * area.right + column)]);
            }
        }
    }
    image.UnlockPixels();
    image.hasAlpha = true;
}

cairo_font_face_t* CText2D::TrueTypeFace(bool boxed) {
    // Boxed text keeps bold if it was set and otherwise draws regular, dropping other style
    // values.
    const int faceStyle = boxed ? (style == kFontBold ? kFontBold : kFontRegular) : style;
    const ArchiveSelection& archive = context_.archive != nullptr ? *context_.archive : kNoArchive;
    // Boxed text uses the font file only when a face name came with it. Otherwise, and whenever
    // the file gives no face, a system face is used.
    const bool fromFile = !fontFile_.empty() && !(boxed && faceName_.empty());
    cairo_font_face_t* face = fromFile ? fonts_.FileFace(fontFile_, faceName_, faceStyle, archive) : nullptr;
    // Unboxed text with no file can ask the system for faceName_. Any other fallback takes the
    // default face.
    if (face == nullptr) face = fonts_.SystemFace(fontFile_.empty() && !boxed ? faceName_ : kDefaultFace, faceStyle);
    return face;
}

void CText2D::UseFont(cairo_t* context, cairo_font_face_t* face, double pixelSize) const {
    cairo_set_font_face(context, face);
    cairo_set_font_size(context, pixelSize);
    cairo_font_options_t* options = cairo_font_options_create();
    // antiAlias_ is the inverse of the device's own anti-aliasing, so text is smoothed only where
    // the device does not smooth it.
    cairo_font_options_set_antialias(options, antiAlias_ ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Metric hinting rounds advances to whole pixels, so measured widths match what is drawn.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

CText2D::Layout CText2D::LayOut(cairo_t* context, const std::string& text) const {
    Layout layout;
    cairo_font_extents_t font;
    cairo_font_extents(context, &font);
    layout.lineHeight = font.height;
    layout.ascent = font.ascent;
    // The margin comes from the size setting, not the font's metrics.
    layout.margin = static_cast<double>(size / kLayoutMarginDivisor);
    // Empty text gives no lines, which MeasureTrueType turns into a zero size.
    if (text.empty()) return layout;
    for (const std::string& line : SplitText('\n', text).value_or(std::vector<std::string>{})) {
        layout.lines.push_back(Utf8FromLatin1(Trim(line, "\r")));
        layout.lineWidths.push_back(Advance(context, layout.lines.back()));
        layout.blockWidth = std::max(layout.blockWidth, layout.lineWidths.back());
    }
    return layout;
}

TextSize CText2D::MeasureTrueType(const std::string& text) {
    ScratchContext scratch;
    UseFont(scratch.Get(), TrueTypeFace(false), size);
    const Layout layout = LayOut(scratch.Get(), text);
    TextSize measured;
    if (!layout.lines.empty()) measured = {static_cast<int>(layout.Width()), static_cast<int>(layout.Height())};
    // Shadow and outline each widen both sides by their offset's magnitude. For example, a 2 × 3
    // shadow adds 4 to the width and 6 to the height.
    if (shadowOn) measured = {measured.width + 2 * std::abs(shadowX), measured.height + 2 * std::abs(shadowY)};
    if (outlineOn) measured = {measured.width + 2 * std::abs(outlineX), measured.height + 2 * std::abs(outlineY)};
    return measured;
}

PixelRect CText2D::DrawTrueType(const PixelTarget& target, int x, int y, const std::string& text) {
    PixelCanvas canvas(target);
    if (!canvas.IsReady()) return {};
    cairo_t* context = canvas.Context();
    UseFont(context, TrueTypeFace(false), size);
    const Layout layout = LayOut(context, text);
    // alignment 1 centres each line within the widest line and 2 right-aligns it; anything else is
    // left. For example, a 60-pixel line in a 100-pixel block starts 20 pixels in when centred.
    const double alignShare = alignment == 1 ? 0.5 : alignment == 2 ? 1.0 : 0.0;
    auto drawLines = [&](double dx, double dy) {
        for (size_t line = 0; line < layout.lines.size(); ++line) {
            cairo_move_to(context, x + dx + layout.margin + (layout.blockWidth - layout.lineWidths[line]) * alignShare,
                          y + dy + layout.ascent + layout.lineHeight * static_cast<double>(line));
            cairo_show_text(context, layout.lines[line].c_str());
        }
    };
    // Shadow is drawn first, then outline copies, then the fill, so the main text always sits on
    // top.
    if (shadowOn) {
        PixelCanvas::SetColour(context, shadowColour);
        drawLines(shadowX, shadowY);
    }
    if (outlineOn) {
        // Outline offsets are capped at kMaxOutline pixels here. MeasureTrueType adds the full
        // uncapped offsets.
        const int thicknessX = std::min(std::abs(outlineX), kMaxOutline);
        const int thicknessY = std::min(std::abs(outlineY), kMaxOutline);
        PixelCanvas::SetColour(context, outlineColour);
        for (const auto& [dx, dy] : kOutlineDirections) drawLines(thicknessX * dx, thicknessY * dy);
    }
    // The fill source spans the whole laid-out block, so a gradient runs across all lines rather
    // than restarting on each one.
    SetFill(context, x, y, layout.Width(), layout.Height());
    drawLines(0, 0);
    // The returned rectangle starts at 0,0 whatever x and y were, and has the block's size without
    // shadow or outline.
    return {0, 0, static_cast<int>(layout.Width()), static_cast<int>(layout.Height())};
}

PixelRect CText2D::DrawBoxed(const PixelTarget& target, const PixelRect& box, const std::string& text) {
    PixelCanvas canvas(target);
    // When the canvas cannot be made, nothing is drawn and the box itself is returned.
    if (!canvas.IsReady()) return box;
    cairo_t* context = canvas.Context();
    cairo_font_face_t* face = TrueTypeFace(true);
    const double boxWidth = box.Width();
    const double boxHeight = box.Height();
    const double shadowWidth = shadowOn ? std::abs(shadowX) : 0;
    const double shadowHeight = shadowOn ? std::abs(shadowY) : 0;
    int height = size;
    std::vector<std::string> lines;
    // Tries sizes from one below size downward, re-wrapping at each, until the widest line and the
    // total line height, with shadow room, fit the box. At size 20 the first try is 19. The loop
    // stops before reaching the smallest size.
    for (int step = 0; step < kMaxShrinkSteps && height - 1 > kSmallestBoxedSize; ++step) {
        --height;
        UseFont(context, face, height);
        lines = WrapWords(context, text, boxWidth);
        double widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, Advance(context, line));
        cairo_font_extents_t font;
        cairo_font_extents(context, &font);
        if (widest + shadowWidth <= boxWidth && font.height * static_cast<double>(lines.size()) + shadowHeight <= boxHeight) break;
    }
    UseFont(context, face, height);
    // lines stays empty only when the loop made no pass, when size is 2 or less; the text is then
    // wrapped once at that size.
    if (lines.empty()) lines = WrapWords(context, text, boxWidth);
    cairo_font_extents_t font;
    cairo_font_extents(context, &font);
    const double textHeight = font.height * static_cast<double>(lines.size());
    const double top = box.top + (centreVertically ? (boxHeight - textHeight) / 2 : 0);
    // Drawing is clipped to the box, so text that still does not fit at the smallest size is cut
    // off.
    cairo_rectangle(context, box.left, box.top, boxWidth, boxHeight);
    cairo_clip(context);
    auto drawLines = [&](double dx, double dy) {
        for (size_t line = 0; line < lines.size(); ++line) {
            const double indent = centreHorizontally ? (boxWidth - Advance(context, lines[line])) / 2 : 0;
            cairo_move_to(context, box.left + dx + indent, top + dy + font.ascent + font.height * static_cast<double>(line));
            cairo_show_text(context, lines[line].c_str());
        }
    };
    // Boxed text draws the outline below the shadow, the reverse of the unboxed order, and uses
    // the full offsets with no cap.
    if (outlineOn) {
        PixelCanvas::SetColour(context, outlineColour);
        for (const auto& [dx, dy] : kOutlineDirections) drawLines(std::abs(outlineX) * dx, std::abs(outlineY) * dy);
    }
    if (shadowOn) {
        PixelCanvas::SetColour(context, shadowColour);
        drawLines(shadowX, shadowY);
    }
    // Boxed text always uses the plain text colour; texture fills and gradients apply only to
    // unboxed drawing.
    PixelCanvas::SetColour(context, textColour);
    drawLines(0, 0);
    return box;
}

void CText2D::SetFill(cairo_t* context, double x, double y, double width, double height) {
    // A texture fill is decoded afresh on every draw. It is used only when a 3D device exists to
    // decode it; otherwise drawing falls through to gradient or colour.
    if (textureFillOn && !textureFill.empty()) {
        const ArchiveSelection& archive = context_.archive != nullptr ? *context_.archive : kNoArchive;
        irr::video::IVideoDriver* driver = context_.device != nullptr && context_.device->Has3D() ? context_.device->Driver() : nullptr;
        if (cairo_surface_t* picture = LoadFillPicture(driver, textureFill, archive)) {
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_set_source(context, pattern);
            // cairo keeps its own references while the pattern is the source, so the pattern and
            // picture can be released here.
            cairo_pattern_destroy(pattern);
            cairo_surface_destroy(picture);
            return;
        }
    }
    if (!gradientOn) {
        PixelCanvas::SetColour(context, textColour);
        return;
    }
    // The gradient runs from gradientColour1 at the start point to gradientColour2 at the end
    // point across the block.
    std::array<double, 4> ends = {x, y, x, y + height};  // vertical
    if (gradientDirection == kDirectionHorizontal) ends = {x, y, x + width, y};
    if (gradientDirection == kDirectionForwardDiagonal) ends = {x, y, x + width, y + height};
    if (gradientDirection == kDirectionBackwardDiagonal) ends = {x + width, y, x, y + height};
    cairo_pattern_t* gradient = cairo_pattern_create_linear(ends[0], ends[1], ends[2], ends[3]);
    auto addStop = [&](double offset, uint32_t argb) {
        const auto [red, green, blue, alpha] = PixelCanvas::Components(argb);
        cairo_pattern_add_color_stop_rgba(gradient, offset, red, green, blue, alpha);
    };
    addStop(0, gradientColour1);
    addStop(1, gradientColour2);
    cairo_set_source(context, gradient);
    cairo_pattern_destroy(gradient);
}

PixelRect CText2D::DrawBitmap(const PixelTarget& target, const PixelRect& rectangle, const std::string& text) {
    const std::optional<PixelTarget> picture = LockFontPicture();
    if (!picture) return {};
    // The font picture stays locked while glyphs are copied and is unlocked right after; a failed
    // lock draws nothing and returns an empty rectangle.
    const PixelRect drawn = glyphs_.Draw(*picture, target, rectangle, text, spacing, scaleX, scaleY);
    fontPicture_.UnlockPixels();
    return drawn;
}

}  // namespace tavn
