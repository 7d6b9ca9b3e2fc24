#include "render/ImageDrawing.h"

#include "render/CpuImageDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace tavn {
namespace {

constexpr float kFullTurn = 360.0f;
constexpr int kFullScreenMargin = 2;  // a full-screen picture is drawn this far past every edge

// How far the alignment moves the position back along one axis, and the destination's extent.
struct AxisPlacement {
    int offset = 0;
    int extent = 0;
};

AxisPlacement PlaceAxis(int size, float scale, int align, int nearEdge, int farEdge) {
    if (scale == 1.0f) {
        if (align == AlignCentre) return {size / 2, size};
        if (align == farEdge) return {size, size};
        if (align == nearEdge) return {0, size};
        return {align, size};
    }
    const float scaled = static_cast<float>(size) * scale;
    const int extent = static_cast<int>(scaled);
    if (align == AlignCentre) return {static_cast<int>(scaled / 2), extent};
    if (align == farEdge) return {static_cast<int>(scaled), extent};
    if (align == nearEdge) return {0, extent};
    return {static_cast<int>(static_cast<float>(align) * scale), extent};
}

float Pivot(int extent, float scale, int align, int nearEdge, int farEdge) {
    if (align == AlignCentre) return static_cast<float>(extent / 2);
    if (align == farEdge) return static_cast<float>(extent);
    if (align == nearEdge) return 0;
    return static_cast<float>(align) * scale;
}

int Scaled(int amount, float scale) { return scale == 1.0f ? amount : static_cast<int>(static_cast<float>(amount) * scale); }

// Cuts the crop amounts from the source (in the picture's own columns and rows) and from the
// destination. A turned pack member's crop turns with it.
void Crop(const ImageGeometry& g, float scaleX, float scaleY, PixelRect& source, PixelRect& destination) {
    const bool turned = g.atlasRotation != 0;
    const int sourceLeft = turned ? g.cropTop : g.cropLeft;
    const int sourceRight = turned ? g.cropBottom : g.cropRight;
    const int sourceTop = turned ? g.cropLeft : g.cropTop;
    const int sourceBottom = turned ? g.cropRight : g.cropBottom;
    source.left += sourceLeft;
    source.right -= sourceRight;
    source.top += sourceTop;
    source.bottom -= sourceBottom;
    destination.left += Scaled(sourceLeft, scaleX);
    destination.right -= Scaled(sourceRight, scaleX);
    destination.top += Scaled(sourceTop, scaleY);
    destination.bottom -= Scaled(sourceBottom, scaleY);
}

void Flip(const ImageGeometry& g, PixelRect& source) {
    const bool turned = g.atlasRotation != 0;
    const bool swapRows = turned ? g.flipHorizontal : g.flipVertical;
    const bool swapColumns = turned ? g.flipVertical : g.flipHorizontal;
    if (swapRows) std::swap(source.top, source.bottom);
    if (swapColumns) std::swap(source.left, source.right);
}

}  // namespace

ImagePlacement PlaceImage(const ImageGeometry& g) {
    ImagePlacement placement;
    int x = static_cast<int>(g.x);
    int y = static_cast<int>(g.y);
    if (g.hasParent) {
        x = static_cast<int>(static_cast<float>(x) + g.parentX);
        y = static_cast<int>(static_cast<float>(y) + g.parentY);
    }
    float scaleX = g.scaleX;
    float scaleY = g.scaleY;
    if (g.scaling != nullptr && g.scaling->needed) {
        x = static_cast<int>(static_cast<float>(x) * g.scaling->toDeviceX);
        y = static_cast<int>(static_cast<float>(y) * g.scaling->toDeviceY);
        scaleX *= g.scaling->toDeviceX;
        scaleY *= g.scaling->toDeviceY;
    }
    placement.storedAngle = std::fmod(g.angle, kFullTurn);
    const AxisPlacement horizontal = PlaceAxis(g.source.Width(), scaleX, g.alignX, AlignLeft, AlignRight);
    const AxisPlacement vertical = PlaceAxis(g.source.Height(), scaleY, g.alignY, AlignTop, AlignBottom);
    x -= horizontal.offset;
    y -= vertical.offset;
    PixelRect destination{x, y, x + horizontal.extent, y + vertical.extent};
    placement.pivotX = static_cast<int>(Pivot(horizontal.extent, scaleX, g.alignX, AlignLeft, AlignRight));
    placement.pivotY = static_cast<int>(Pivot(vertical.extent, scaleY, g.alignY, AlignTop, AlignBottom));
    PixelRect source = g.source;
    Crop(g, scaleX, scaleY, source, destination);
    Flip(g, source);
    placement.drawn = destination;
    if (g.atlasRotation != 0) {
        const int centreX = (destination.left + destination.right) / 2;
        const int centreY = (destination.top + destination.bottom) / 2;
        placement.drawn.left = centreX - g.height / 2;
        placement.drawn.top = centreY - g.width / 2;
        placement.drawn.right = placement.drawn.left + g.height;
        placement.drawn.bottom = placement.drawn.top + g.width;
    }
    if (destination.Width() == g.screenWidth && destination.Height() == g.screenHeight) {
        destination = {destination.left - kFullScreenMargin, destination.top - kFullScreenMargin,
                       destination.right + kFullScreenMargin, destination.bottom + kFullScreenMargin};
    }
    placement.destination = destination;
    placement.source = source;
    placement.rotation = std::fmod(placement.storedAngle + g.atlasRotation, kFullTurn);
    return placement;
}

bool ClipToScreen(PixelRect& d, PixelRect& s, int screenWidth, int screenHeight) {
    if (d.right < 0 || d.left >= screenWidth || d.bottom < 0 || d.top >= screenHeight) return false;
    if (d.Width() <= 0 || d.Height() <= 0 || s.Width() <= 0 || s.Height() <= 0) return false;
    const float scaleAcross = static_cast<float>(d.Width()) / static_cast<float>(s.Width());
    const float scaleDown = static_cast<float>(d.Height()) / static_cast<float>(s.Height());
    auto sourceSpan = [](int pixels, float scale) { return static_cast<int>(static_cast<float>(pixels) / scale); };
    if (d.left < 0) {
        s.left += sourceSpan(-d.left, scaleAcross);
        d.left = 0;
    }
    if (d.top < 0) {
        s.top += sourceSpan(-d.top, scaleDown);
        d.top = 0;
    }
    if (d.right > screenWidth) {
        s.right -= sourceSpan(d.right - screenWidth, scaleAcross);
        d.right = screenWidth;
    }
    if (d.bottom > screenHeight) {
        s.bottom -= sourceSpan(d.bottom - screenHeight, scaleDown);
        d.bottom = screenHeight;
    }
    return true;
}

irr::video::SColor VertexColour(uint32_t tint, float alpha) {
    const uint32_t opacity = alpha > 0 && alpha < 1 ? static_cast<uint32_t>(alpha * 255.0f) : 255u;
    return irr::video::SColor((opacity << 24) | (tint & 0xFFFFFFu));
}

namespace {

// The quad's corners turned about the pivot: upper left, upper right, lower right, lower left.
std::array<irr::core::vector2df, 4> TurnedCorners(const PixelRect& d, float angle, int pivotX, int pivotY) {
    std::array<irr::core::vector2df, 4> corners;
    const std::array<TurnedPoint, 4> turned = TurnCorners(d, angle, pivotX, pivotY);
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        corners[corner] = irr::core::vector2df(static_cast<float>(turned[corner].x), static_cast<float>(turned[corner].y));
    }
    return corners;
}

// The material of the rotating draw: textured, unlit, no depth, blended by vertex and texel alpha.
irr::video::SMaterial QuadMaterial(irr::video::ITexture* texture) {
    irr::video::SMaterial material;
    material.setTexture(0, texture);
    material.Lighting = false;
    material.ZBuffer = irr::video::ECFN_NEVER;
    material.ZWriteEnable = false;
    material.BackfaceCulling = false;
    material.FrontfaceCulling = false;
    material.setFlag(irr::video::EMF_BILINEAR_FILTER, false);
    material.TextureLayer[0].TextureWrapU = irr::video::ETC_CLAMP_TO_EDGE;
    material.TextureLayer[0].TextureWrapV = irr::video::ETC_CLAMP_TO_EDGE;
    material.MaterialType = irr::video::EMT_ONETEXTURE_BLEND;
    material.MaterialTypeParam =
        irr::video::pack_textureBlendFunc(irr::video::EBF_SRC_ALPHA, irr::video::EBF_ONE_MINUS_SRC_ALPHA,
                                          irr::video::EMFN_MODULATE_1X, irr::video::EAS_TEXTURE | irr::video::EAS_VERTEX_COLOR);
    return material;
}

// Saves the three transforms and restores them when it leaves scope.
class SavedTransforms {
public:
    explicit SavedTransforms(irr::video::IVideoDriver& driver)
        : driver_(driver), world_(driver.getTransform(irr::video::ETS_WORLD)),
          view_(driver.getTransform(irr::video::ETS_VIEW)), projection_(driver.getTransform(irr::video::ETS_PROJECTION)) {}
    ~SavedTransforms() {
        driver_.setTransform(irr::video::ETS_WORLD, world_);
        driver_.setTransform(irr::video::ETS_VIEW, view_);
        driver_.setTransform(irr::video::ETS_PROJECTION, projection_);
    }
    SavedTransforms(const SavedTransforms&) = delete;
    SavedTransforms& operator=(const SavedTransforms&) = delete;

private:
    irr::video::IVideoDriver& driver_;
    irr::core::matrix4 world_;
    irr::core::matrix4 view_;
    irr::core::matrix4 projection_;
};

// The texels that hold the source pixels, in the texture's original size, each side at the
// nearest texel edge.
irr::core::recti TexelsOf(const irr::video::ITexture& texture, irr::core::dimension2du extent, const PixelRect& s) {
    const irr::core::dimension2du original = texture.getOriginalSize();
    auto edge = [](int pixel, irr::u32 texels, irr::u32 pixels) {
        return static_cast<int>(std::lround(static_cast<double>(pixel) * texels / pixels));
    };
    auto column = [&](int x) { return edge(x, original.Width, extent.Width); };
    auto row = [&](int y) { return edge(y, original.Height, extent.Height); };
    return irr::core::recti(column(s.left), row(s.top), column(s.right), row(s.bottom));
}

// The software renderers' own copy of the picture, upright and keyed by the texture's alpha. It is
// cut to the screen first: Burning's renderer cuts a copy that starts beyond the screen's left or
// top edge without moving its source.
bool DrawUpright(irr::video::IVideoDriver& driver, irr::video::ITexture* texture, irr::core::dimension2du extent,
                 PixelRect d, PixelRect s, irr::video::SColor colour) {
    const irr::core::dimension2du screen = driver.getCurrentRenderTargetSize();
    if (!ClipToScreen(d, s, static_cast<int>(screen.Width), static_cast<int>(screen.Height))) return true;
    const irr::video::SColor colours[4] = {colour, colour, colour, colour};
    driver.draw2DImage(texture, irr::core::recti(d.left, d.top, d.right, d.bottom), TexelsOf(*texture, extent, s), nullptr, colours, true);
    return true;
}

constexpr const char* kScratchName = "Turned image scratch";  // the software renderers' composing texture
constexpr int kBayerSize = 4;
// Thresholds of a 4 by 4 ordered dither, 0 to 15: how a one-bit alpha shows a fade.
constexpr std::array<std::array<uint8_t, kBayerSize>, kBayerSize> kBayer{{{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

// The texture the software renderers compose turned and faded images in, as large as the screen
// with its sides rounded up to powers of two; it stays in the driver's cache.
irr::video::ITexture* ScratchTexture(irr::video::IVideoDriver& driver, irr::core::dimension2du screen) {
    if (irr::video::ITexture* scratch = driver.findTexture(kScratchName)) return scratch;
    // A largest size of zero means the driver sets no limit.
    const irr::core::dimension2du largest = driver.getMaxTextureSize();
    auto side = [](irr::u32 screenSide, irr::u32 limit) {
        const irr::u32 rounded = CImageLoader::RoundUpToPowerOfTwo(screenSide);
        return limit == 0 ? rounded : std::min(rounded, limit);
    };
    const irr::core::dimension2du size(side(screen.Width, largest.Width), side(screen.Height, largest.Height));
    const bool mipMaps = driver.getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS);
    driver.setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
    irr::video::ITexture* scratch = driver.addTexture(size, kScratchName, irr::video::ECF_A8R8G8B8);
    driver.setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, mipMaps);
    return scratch;
}

// The part of the screen rectangle that lies on the screen and fits the scratch texture from its
// top-left corner.
PixelRect ScratchBounds(PixelRect bounds, irr::core::dimension2du screen, const irr::video::ITexture& scratch) {
    const irr::core::dimension2du room = scratch.getSize();
    bounds.left = std::max(bounds.left, 0);
    bounds.top = std::max(bounds.top, 0);
    bounds.right = std::min({bounds.right, static_cast<int>(screen.Width), bounds.left + static_cast<int>(room.Width)});
    bounds.bottom = std::min({bounds.bottom, static_cast<int>(screen.Height), bounds.top + static_cast<int>(room.Height)});
    return bounds;
}

bool IsSupportedFormat(irr::video::ECOLOR_FORMAT format) {
    return format == irr::video::ECF_A8R8G8B8 || format == irr::video::ECF_A1R5G5B5;
}

// A software texture's texels as 32-bit straight ARGB while it lives: the texture's own when they
// are 32-bit, a converted copy of 16-bit ones. The pitch is read once the first level is locked:
// Burning's renderer reports the pitch of the mip-map level its last 3D triangle chose until then.
class TexelsRead {
public:
    explicit TexelsRead(irr::video::ITexture& texture) : texture_(texture) {
        const irr::core::dimension2du size = texture.getOriginalSize();
        const irr::video::ECOLOR_FORMAT format = texture.getColorFormat();
        if (!IsSupportedFormat(format)) return;
        const int bytes = format == irr::video::ECF_A8R8G8B8 ? 4 : 2;
        const auto* texels = static_cast<const uint8_t*>(texture.lock(irr::video::ETLM_READ_ONLY, 0));
        if (texels == nullptr) return;
        locked_ = true;
        const int pitch = static_cast<int>(texture.getPitch());
        if (pitch < static_cast<int>(size.Width) * bytes) return;
        block_ = PixelBlock{nullptr, static_cast<int>(size.Width), static_cast<int>(size.Height), pitch, true};
        if (bytes == 4) {
            block_.pixels = const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(texels));
            return;
        }
        converted_.resize(static_cast<size_t>(size.Width) * size.Height);
        for (irr::u32 y = 0; y < size.Height; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(texels + static_cast<ptrdiff_t>(y) * pitch);
            for (irr::u32 x = 0; x < size.Width; ++x) converted_[y * size.Width + x] = irr::video::A1R5G5B5toA8R8G8B8(row[x]);
        }
        block_.pixels = converted_.data();
        block_.pitch = static_cast<int>(size.Width) * 4;
    }
    ~TexelsRead() {
        if (locked_) texture_.unlock();
    }
    TexelsRead(const TexelsRead&) = delete;
    TexelsRead& operator=(const TexelsRead&) = delete;

    const PixelBlock& Block() const { return block_; }  // no pixels when they cannot be read

private:
    irr::video::ITexture& texture_;    // the texture read
    bool locked_ = false;              // the texture is locked
    PixelBlock block_;                 // its texels as 32-bit ARGB
    std::vector<uint32_t> converted_;  // the copy of 16-bit texels
};

uint32_t Straight(uint32_t premultiplied) {
    const uint32_t alpha = premultiplied >> 24;
    if (alpha == 0) return 0;
    auto undo = [alpha](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + alpha / 2) / alpha); };
    return (alpha << 24) | (undo((premultiplied >> 16) & 0xFF) << 16) | (undo((premultiplied >> 8) & 0xFF) << 8) |
           undo(premultiplied & 0xFF);
}

// Copies the composed pixels (premultiplied) into the scratch texture's top-left corner: straight
// 32-bit colour, or 16-bit colour whose one alpha bit is dithered from the alpha.
bool FillScratch(irr::video::ITexture& scratch, const std::vector<uint32_t>& composed, int width, int height) {
    const irr::video::ECOLOR_FORMAT format = scratch.getColorFormat();
    if (!IsSupportedFormat(format)) return false;
    auto* texels = static_cast<uint8_t*>(scratch.lock(irr::video::ETLM_WRITE_ONLY));
    if (texels == nullptr) return false;
    const int pitch = static_cast<int>(scratch.getPitch());
    for (int y = 0; y < height; ++y) {
        uint8_t* row = texels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = Straight(composed[static_cast<size_t>(y * width + x)]);
            if (format == irr::video::ECF_A8R8G8B8) {
                reinterpret_cast<uint32_t*>(row)[x] = colour;
                continue;
            }
            const uint32_t threshold = kBayer[static_cast<size_t>(y % kBayerSize)][static_cast<size_t>(x % kBayerSize)];
            const bool shown = (colour >> 24) * 16 > threshold * 255 + 127;
            const uint16_t texel = irr::video::A8R8G8B8toA1R5G5B5(colour);
            reinterpret_cast<uint16_t*>(row)[x] = shown ? static_cast<uint16_t>(texel | 0x8000) : static_cast<uint16_t>(texel & 0x7FFF);
        }
    }
    scratch.unlock();
    return true;
}

// The software renderers' turned, faded, tinted or mirrored draw: the picture is composed on the
// processor into the scratch texture, which is then copied to the screen keyed by its alpha.
bool DrawOnProcessor(irr::video::IVideoDriver& driver, irr::video::ITexture* texture, irr::core::dimension2du extent,
                     const PixelRect& destination, const PixelRect& source, irr::video::SColor colour, float angle, int pivotX,
                     int pivotY) {
    const irr::core::dimension2du screen = driver.getCurrentRenderTargetSize();
    irr::video::ITexture* scratch = ScratchTexture(driver, screen);
    if (scratch == nullptr) return false;
    const PixelRect bounds = ScratchBounds(TurnedBounds(destination, angle, pivotX, pivotY), screen, *scratch);
    if (bounds.Width() <= 0 || bounds.Height() <= 0) return true;
    std::vector<uint32_t> composed(static_cast<size_t>(bounds.Width()) * static_cast<size_t>(bounds.Height()), 0);
    {
        TexelsRead picture(*texture);
        if (picture.Block().pixels == nullptr) return false;
        CpuImageDraw draw;
        draw.destination = destination;
        draw.source = source;
        draw.angle = angle;
        draw.pivotX = pivotX;
        draw.pivotY = pivotY;
        draw.opacity = static_cast<float>(colour.getAlpha()) / 255.0f;
        draw.tint = colour.color & 0xFFFFFF;
        draw.keyed = false;
        draw.smooth = false;  // the 3D drivers' own texels, as OpenGL draws them
        const irr::core::dimension2du original = texture->getOriginalSize();
        draw.texelsPerPixelX = static_cast<float>(original.Width) / static_cast<float>(extent.Width);
        draw.texelsPerPixelY = static_cast<float>(original.Height) / static_cast<float>(extent.Height);
        const PixelBlock target{composed.data(), bounds.Width(), bounds.Height(), bounds.Width() * 4, true};
        if (!PaintImage(picture.Block(), target, bounds.left, bounds.top, draw)) return false;
    }
    if (!FillScratch(*scratch, composed, bounds.Width(), bounds.Height())) return false;
    driver.draw2DImage(scratch, irr::core::position2di(bounds.left, bounds.top), irr::core::recti(0, 0, bounds.Width(), bounds.Height()),
                       nullptr, irr::video::SColor(0xFFFFFFFF), true);
    return true;
}

// Whether the software renderers' own copy can draw the image: upright, unmirrored and untinted.
bool IsUprightCopy(const PixelRect& source, irr::video::SColor colour, float angle) {
    return angle == 0 && colour.color == 0xFFFFFFFF && source.Width() > 0 && source.Height() > 0;
}

// Whether the destination is the size of the texels that hold the source.
bool IsUnscaled(const irr::video::ITexture& texture, irr::core::dimension2du extent, const PixelRect& destination,
                const PixelRect& source) {
    const irr::core::recti texels = TexelsOf(texture, extent, source);
    return destination.Width() == texels.getWidth() && destination.Height() == texels.getHeight();
}

// The basic renderer's stretched upright copy: each pixel of the destination takes its nearest
// texel, picked on the processor into the scratch texture, which is then copied unscaled. Both
// textures hold 16-bit texels with one alpha bit, so the texels are copied as they are. False
// when the textures hold other texels.
bool StretchOnProcessor(irr::video::IVideoDriver& driver, irr::video::ITexture* texture, irr::core::dimension2du extent,
                        const PixelRect& destination, const PixelRect& source) {
    const irr::core::dimension2du screen = driver.getCurrentRenderTargetSize();
    irr::video::ITexture* scratch = ScratchTexture(driver, screen);
    if (scratch == nullptr || texture->getColorFormat() != irr::video::ECF_A1R5G5B5 ||
        scratch->getColorFormat() != irr::video::ECF_A1R5G5B5) {
        return false;
    }
    const PixelRect bounds = ScratchBounds(destination, screen, *scratch);
    if (bounds.Width() <= 0 || bounds.Height() <= 0) return true;
    const irr::core::recti texels = TexelsOf(*texture, extent, source);
    const irr::core::dimension2du original = texture->getOriginalSize();
    // The texel under the middle of a destination pixel, within the picture.
    auto nearest = [](int pixel, int destinationStart, int destinationSize, int texelStart, int texelSize, irr::u32 limit) {
        const double at = texelStart + (pixel - destinationStart + 0.5) * texelSize / destinationSize;
        return std::clamp(static_cast<int>(at), 0, static_cast<int>(limit) - 1);
    };
    const auto* from = static_cast<const uint8_t*>(texture->lock(irr::video::ETLM_READ_ONLY, 0));
    if (from == nullptr) return false;
    const int fromPitch = static_cast<int>(texture->getPitch());
    auto* to = static_cast<uint8_t*>(scratch->lock(irr::video::ETLM_WRITE_ONLY));
    if (to == nullptr) {
        texture->unlock();
        return false;
    }
    const int toPitch = static_cast<int>(scratch->getPitch());
    std::vector<int> columns(static_cast<size_t>(bounds.Width()));
    for (int x = bounds.left; x < bounds.right; ++x) {
        columns[static_cast<size_t>(x - bounds.left)] =
            nearest(x, destination.left, destination.Width(), texels.UpperLeftCorner.X, texels.getWidth(), original.Width);
    }
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        const int texelRow = nearest(y, destination.top, destination.Height(), texels.UpperLeftCorner.Y, texels.getHeight(), original.Height);
        const auto* row = reinterpret_cast<const uint16_t*>(from + static_cast<ptrdiff_t>(texelRow) * fromPitch);
        auto* line = reinterpret_cast<uint16_t*>(to + static_cast<ptrdiff_t>(y - bounds.top) * toPitch);
        for (size_t x = 0; x < columns.size(); ++x) line[x] = row[columns[x]];
    }
    scratch->unlock();
    texture->unlock();
    driver.draw2DImage(scratch, irr::core::position2di(bounds.left, bounds.top), irr::core::recti(0, 0, bounds.Width(), bounds.Height()),
                       nullptr, irr::video::SColor(0xFFFFFFFF), true);
    return true;
}

}  // namespace

bool DrawRotatedImage(irr::video::IVideoDriver& driver, irr::video::ITexture* texture, irr::core::dimension2du extent,
                      const PixelRect& destination, const PixelRect& source, irr::video::SColor colour, float angle, int pivotX, int pivotY) {
    if (texture == nullptr) return false;
    const irr::video::E_DRIVER_TYPE type = driver.getDriverType();
    if (extent.Width == 0 || extent.Height == 0) return false;
    if (type == irr::video::EDT_SOFTWARE || type == irr::video::EDT_BURNINGSVIDEO) {
        // Burning's renderer stretches its own copy; the basic renderer's copy never stretches.
        const bool upright = IsUprightCopy(source, colour, angle);
        if (upright && (type == irr::video::EDT_BURNINGSVIDEO || IsUnscaled(*texture, extent, destination, source))) {
            return DrawUpright(driver, texture, extent, destination, source, colour);
        }
        if (upright && StretchOnProcessor(driver, texture, extent, destination, source)) return true;
        if (DrawOnProcessor(driver, texture, extent, destination, source, colour, angle, pivotX, pivotY)) return true;
        return DrawUpright(driver, texture, extent, destination, source, colour);
    }
    const irr::core::dimension2du screen = driver.getCurrentRenderTargetSize();
    if (screen.Width == 0 || screen.Height == 0) return false;
    const irr::core::dimension2du allocated = texture->getSize();
    const irr::core::dimension2du original = texture->getOriginalSize();
    // Texture coordinate of one source pixel, along each axis.
    const float tw = static_cast<float>(extent.Width) * static_cast<float>(allocated.Width) / static_cast<float>(original.Width);
    const float th = static_cast<float>(extent.Height) * static_cast<float>(allocated.Height) / static_cast<float>(original.Height);
    const float u0 = static_cast<float>(source.left) / tw;
    const float u1 = static_cast<float>(source.right) / tw;
    const float v0 = static_cast<float>(source.top) / th;
    const float v1 = static_cast<float>(source.bottom) / th;
    const std::array<irr::core::vector2df, 4> corners = TurnedCorners(destination, angle, pivotX, pivotY);
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    irr::video::S3DVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const float nx = corners[i].X / static_cast<float>(screen.Width) * 2.0f - 1.0f;
        const float ny = 1.0f - corners[i].Y / static_cast<float>(screen.Height) * 2.0f;
        vertices[i] = irr::video::S3DVertex(nx, ny, 0.5f, 0, 0, -1, colour, uv[i][0], uv[i][1]);
    }
    const irr::u16 indices[6] = {0, 1, 2, 0, 2, 3};
    SavedTransforms saved(driver);
    driver.setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
    driver.setTransform(irr::video::ETS_VIEW, irr::core::IdentityMatrix);
    driver.setTransform(irr::video::ETS_PROJECTION, irr::core::IdentityMatrix);
    driver.setMaterial(QuadMaterial(texture));
    driver.drawVertexPrimitiveList(vertices, 4, indices, 2, irr::video::EVT_STANDARD, irr::scene::EPT_TRIANGLES,
                                   irr::video::EIT_16BIT);
    return true;
}

}  // namespace tavn
