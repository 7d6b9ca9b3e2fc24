// The engine's text: one font, TrueType or bitmap, rendered into the pixels of an image that is
// then drawn like any other. TrueType text is laid out and rasterised by cairo and FreeType with
// an optional drop shadow, an outline of eight offset copies, and a solid, gradient or tiled
// picture fill; a text given a bounding box is word-wrapped and shrunk until it fits. Bitmap text
// copies glyphs cut from a picture. Texts are printf-style formats, expanded before use; their
// bytes are Latin-1 (0xA3 is the pound sign).
//
// Layout of TrueType text: lines break at line feeds; each line is as wide as its advance and as
// tall as the font's line spacing; the block keeps a margin of a sixth of the size on the left and
// right, as outlines and shadows need room; centre and right alignment place each line within the
// block's width. A CText2D must not be used from two threads at once.
#pragma once

#include "render/BitmapGlyphs.h"
#include "render/CImage2D.h"
#include "render/FontLibrary.h"
#include "render/ImageContext.h"
#include "render/PixelCanvas.h"

#include <cstdarg>
#include <optional>
#include <string>
#include <vector>

namespace tavn {

class CText2D {
public:
    enum class Kind { None = 0, TrueType = 1, Bitmap = 2 };
    static constexpr int kUnbounded = -1;         // a rectangle's right or bottom: no bounding box
    static constexpr int kMaxOutline = 2;         // outline thickness is cut to this, pixels
    static constexpr int kMaxFitSize = 256;       // fitted printing stops growing here
    static constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
    static constexpr const char* kDefaultFace = "Arial";

    // `deviceAntiAliases`: the 3D device smooths edges itself, so text is not anti-aliased here.
    CText2D(const ImageContext& context, FontLibrary& fonts, bool deviceAntiAliases);
    CText2D(const CText2D&) = delete;
    CText2D& operator=(const CText2D&) = delete;

    // A TrueType font: a font file, "file.ttf::Face" for a face of the file, or null for "Arial";
    // the size is in pixels. Makes the text colour opaque white. Always true.
    bool SetTrueTypeFont(const char* name, int pixelSize);
    // A bitmap font from the picture, read with the password when it is an archive member; one cell
    // per character of the set, top to bottom. False when the picture does not load.
    bool LoadBitmapFont(const char* picture, const char* password, const char* characterSet);

    // The text's size; also kept as MeasuredWidth and MeasuredHeight.
    TextSize Measure(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Draws the text into the pixels at the rectangle's left and top; with right and bottom given
    // (not kUnbounded) the text is fitted to the rectangle. Returns the drawn rectangle.
    PixelRect DrawToPixels(const PixelTarget& target, const PixelRect& rectangle, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Makes the image a blank picture just large enough for the text and prints into it; nothing
    // when the text measures 0.
    std::optional<PixelRect> PrintToImage(CImage2D& image, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // As PrintToImage at the largest even size (up to 256) whose text stays within the limits
    // (kUnbounded: no limit); the font's size is left as it was.
    PixelRect PrintToImageFit(CImage2D& image, int maxWidth, int maxHeight, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // Prints each character into its own image, fitted; returns the total width and tallest
    // height, then each character's width and height (spaces take two thirds of the mean width).
    const std::vector<TextSize>& PrintCharsToImages(const std::vector<CImage2D*>& images, int maxWidth, int maxHeight,
                                                     const char* format, ...) __attribute__((format(printf, 5, 6)));

    Kind FontKind() const { return kind_; }
    const std::string& FontFile() const { return fontFile_; }
    const std::string& FaceName() const { return faceName_; }
    int MeasuredWidth() const { return measured_.width; }
    int MeasuredHeight() const { return measured_.height; }
    const PixelRect& LastDrawnRectangle() const { return lastDrawn_; }
    int LineHeight() const { return glyphs_.LineHeight(); }
    const BitmapGlyphs& Glyphs() const { return glyphs_; }
    const std::vector<TextSize>& CharacterSizes() const { return characterSizes_; }
    bool AntiAlias() const { return antiAlias_; }

    // Rendering attributes.
    int spacing = 0;                  // bitmap fonts: extra advance after each glyph, pixels
    float scaleX = 1;                 // bitmap fonts: glyph scale
    float scaleY = 1;
    int size = 0;                     // TrueType size, pixels
    uint32_t textColour = kOpaqueWhite;  // 0xAARRGGBB
    int style = kFontRegular;         // kFontRegular, kFontBold, kFontItalic or kFontBoldItalic
    bool shadowOn = false;
    uint32_t shadowColour = 0;
    int shadowX = 0;                  // shadow offset, pixels
    int shadowY = 0;
    int alignment = 0;                // 0 left, 1 centre, 2 right
    bool targetHasAlpha = true;       // target pixels are ARGB (true) or RGB (false)
    bool outlineOn = false;
    uint32_t outlineColour = 0;
    int outlineX = 0;                 // outline thickness, pixels, at most kMaxOutline used
    int outlineY = 0;
    bool centreVertically = false;    // boxed text: centred in the box's height
    bool centreHorizontally = false;  // boxed text: lines centred in the box's width
    bool gradientOn = false;
    uint32_t gradientColour1 = 0;
    uint32_t gradientColour2 = 0;
    int gradientDirection = 0;        // 3 horizontal, 4 vertical, 5 forward and 6 backward diagonal
    bool textureFillOn = false;
    std::string textureFill;          // the picture tiled as the fill

private:
    struct Layout;

    TextSize MeasureText(const std::string& text);
    PixelRect DrawText(const PixelTarget& target, const PixelRect& rectangle, const std::string& text);
    std::optional<PixelRect> PrintText(CImage2D& image, const std::string& text);
    PixelRect PrintFitted(CImage2D& image, int maxWidth, int maxHeight, const std::string& text);
    void PrintIntoImage(CImage2D& image, const TextSize& measured, const std::string& text);

    cairo_font_face_t* TrueTypeFace(bool boxed);
    void UseFont(cairo_t* context, cairo_font_face_t* face, double pixelSize) const;
    Layout LayOut(cairo_t* context, const std::string& text) const;
    TextSize MeasureTrueType(const std::string& text);
    PixelRect DrawTrueType(const PixelTarget& target, int x, int y, const std::string& text);
    PixelRect DrawBoxed(const PixelTarget& target, const PixelRect& box, const std::string& text);
    void SetFill(cairo_t* context, double x, double y, double width, double height);
    PixelRect DrawBitmap(const PixelTarget& target, const PixelRect& rectangle, const std::string& text);
    // The font picture's 32-bit pixels, locked; nothing when they cannot be read.
    std::optional<PixelTarget> LockFontPicture();

    ImageContext context_;               // device, loader and archive of the images printed into
    FontLibrary& fonts_;                 // the process's fonts
    bool antiAlias_ = true;              // smoothing of TrueType text
    Kind kind_ = Kind::None;             // which font is held
    std::string fontFile_;               // TrueType: the font file, or empty for the system's font
    std::string faceName_;               // TrueType: the face in the file, or the system face
    ArchiveSelection fontArchive_;       // bitmap fonts: archive and password of the picture
    CImage2D fontPicture_;               // bitmap fonts: the glyphs' picture
    BitmapGlyphs glyphs_;                // bitmap fonts: the glyphs
    TextSize measured_;                  // the last measurement
    PixelRect lastDrawn_;                // the last drawn rectangle
    std::vector<TextSize> characterSizes_;  // the last PrintCharsToImages result
};

}  // namespace tavn
