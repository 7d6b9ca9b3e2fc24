#include "render/ImageDrawing.h"

#include <array>
#include <cmath>
#include <utility>

namespace tavn {
namespace {

constexpr float kFullTurn = 360.0f;
constexpr double kRadiansPerDegree = 0.0174532925;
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

irr::video::SColor VertexColour(uint32_t tint, float alpha) {
    const uint32_t opacity = alpha > 0 && alpha < 1 ? static_cast<uint32_t>(alpha * 255.0f) : 255u;
    return irr::video::SColor((opacity << 24) | (tint & 0xFFFFFFu));
}

namespace {

// The quad's corners turned about the pivot: upper left, upper right, lower right, lower left.
std::array<irr::core::vector2df, 4> TurnedCorners(const PixelRect& d, float angle, int pivotX, int pivotY) {
    std::array<irr::core::vector2df, 4> corners{irr::core::vector2df(static_cast<float>(d.left), static_cast<float>(d.top)),
                                                irr::core::vector2df(static_cast<float>(d.right), static_cast<float>(d.top)),
                                                irr::core::vector2df(static_cast<float>(d.right), static_cast<float>(d.bottom)),
                                                irr::core::vector2df(static_cast<float>(d.left), static_cast<float>(d.bottom))};
    if (angle == 0) return corners;
    const double r = static_cast<double>(angle) * kRadiansPerDegree;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double px = d.left + pivotX;
    const double py = d.top + pivotY;
    for (auto& corner : corners) {
        const double dx = corner.X - px;
        const double dy = corner.Y - py;
        corner.X = static_cast<float>(px + dx * c - dy * s);
        corner.Y = static_cast<float>(py + dx * s + dy * c);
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

// The basic software renderer blends and turns nothing: it copies the picture upright.
bool DrawUpright(irr::video::IVideoDriver& driver, irr::video::ITexture* texture, irr::core::dimension2du extent,
                 const PixelRect& d, const PixelRect& s, irr::video::SColor colour) {
    const irr::video::SColor colours[4] = {colour, colour, colour, colour};
    const irr::core::dimension2du original = texture->getOriginalSize();
    auto column = [&](int x) { return static_cast<int>(static_cast<int64_t>(x) * original.Width / extent.Width); };
    auto row = [&](int y) { return static_cast<int>(static_cast<int64_t>(y) * original.Height / extent.Height); };
    driver.draw2DImage(texture, irr::core::recti(d.left, d.top, d.right, d.bottom),
                       irr::core::recti(column(s.left), row(s.top), column(s.right), row(s.bottom)), nullptr, colours, true);
    return true;
}

}  // namespace

bool DrawRotatedImage(irr::video::IVideoDriver& driver, irr::video::ITexture* texture, irr::core::dimension2du extent,
                      const PixelRect& destination, const PixelRect& source, irr::video::SColor colour, float angle, int pivotX, int pivotY) {
    if (texture == nullptr) return false;
    const irr::video::E_DRIVER_TYPE type = driver.getDriverType();
    if (extent.Width == 0 || extent.Height == 0) return false;
    // Burning's renderer draws the turned quad only until the 3D scene first drew; it copies upright.
    if (type == irr::video::EDT_SOFTWARE || type == irr::video::EDT_BURNINGSVIDEO) {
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
