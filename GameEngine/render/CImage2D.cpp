/*
 * Loads, locks and draws the images of the 2D layer on either kind of device. Load sends
 * pack-member names to LoadPackMember. Other names and blanks go to the surface path on 2D devices
 * with driver code 2 or 3, or to the texture path when the device has 3D. Release runs before each
 * load and from the destructor; it removes only textures the image owns and frees only unshared
 * surfaces. Each draw first turns the drawing attributes into a placement through PlaceImage. It
 * then renders that placement with the video driver, or on surfaces by a keyed copy or on the
 * processor.
 */
#include "render/CImage2D.h"

#include "render/CpuImageDrawing.h"

#include <cstdio>
#include <cstring>

namespace tavn {
namespace {

// A name is a pack member when it contains the marker in all lower or all upper case; mixed case
// such as ".Tid>>" is not recognised.
constexpr std::string_view kPackMarkLower = ".tid>>";
constexpr std::string_view kPackMarkUpper = ".TID>>";
constexpr float kTurnedMemberRotation = 270.0f;
constexpr int kBytesPerTexel = 4;
constexpr int kVersion2Code = 2;             // the 2D device on the version 2 interface
constexpr int kVersion7Code = 3;             // the 2D device on the version 7 interface
constexpr uint32_t kOpaqueAlpha = 0xFF000000;
constexpr uint32_t kRgbMask = 0x00FFFFFF;
// Used as the archive selection whenever the context gives none.
const ArchiveSelection kNoArchive;

bool NamesPackMember(const std::string& name) {
    return name.find(kPackMarkLower) != std::string::npos || name.find(kPackMarkUpper) != std::string::npos;
}

// Keeps at most kMaxName - 1 characters of the text and drops the rest.
std::string Cut(std::string text) {
    if (text.size() >= CImageLoader::kMaxName) text.resize(CImageLoader::kMaxName - 1);
    return text;
}

}  // namespace

// The position starts at the screen centre by integer halving, so a width of 801 gives x = 400. A
// 1 by 1 blank is then loaded and named Stock#n from the loader's counter.
CImage2D::CImage2D(const ImageContext& context) : context_(context) {
    if (context_.device != nullptr) {
        x = static_cast<float>(context_.device->Width() / 2);
        y = static_cast<float>(context_.device->Height() / 2);
    }
    const PixelRect single{0, 0, 1, 1};
    Load(nullptr, &single);
}

// The delegating constructor loads the 1 by 1 blank first; Load then releases it and loads the
// named picture in its place.
CImage2D::CImage2D(const ImageContext& context, const std::string& name) : CImage2D(context) { Load(name.c_str()); }

CImage2D::~CImage2D() {
    // The image leaves every display layer first, so no layer still holds it while its pixels are
    // released.
    if (context_.tables != nullptr) context_.tables->RemoveFromAllLayers(this);
    UnlockPixels();
    Release();
}

irr::video::IVideoDriver* CImage2D::Driver() const {
    // Null unless the device exists and has 3D; every texture path checks this before touching the
    // driver.
    return context_.device != nullptr && context_.device->Has3D() ? context_.device->Driver() : nullptr;
}

bool CImage2D::OnSurfaceDevice() const {
    return context_.device != nullptr && context_.device->Has2D() &&
           (context_.device->DriverCode() == kVersion2Code || context_.device->DriverCode() == kVersion7Code);
}

CImageLoader::Kind CImage2D::SurfaceKind() const {
    return context_.device->DriverCode() == kVersion2Code ? CImageLoader::Kind::DirectDraw2Surface
                                                          : CImageLoader::Kind::DirectDraw7Surface;
}

bool CImage2D::Load(const char* name, const PixelRect* rectangle) {
    // Pack-member names are handled before the device kind is looked at, so they load on either
    // kind. The other two paths need the loader, and the texture path also needs a 3D driver.
    if (name != nullptr && NamesPackMember(name)) return LoadPackMember(name);
    if (context_.loader == nullptr) return false;
    if (OnSurfaceDevice()) {
        Release();
        return name != nullptr ? LoadSurfacePicture(name, rectangle) : LoadBlankSurface(rectangle);
    }
    if (Driver() == nullptr) return false;
    UnlockPixels();
    Release();
    return name != nullptr ? LoadPicture(name, rectangle) : LoadBlank(rectangle);
}

// Each call appends to the current name with <> between, so a.png then b.png give a.png<>b.png,
// cut to the name limit.
void CImage2D::TakeName(const std::string& file) { name_ = Cut(name_.empty() ? file : name_ + "<>" + file); }

bool CImage2D::LoadPicture(const std::string& name, const PixelRect* rectangle) {
    // The name is taken before the load, so it changes even when the load fails.
    TakeName(name);
    CImageLoader& loader = *context_.loader;
    const ArchiveSelection& archive = context_.archive != nullptr ? *context_.archive : kNoArchive;
    irr::video::ITexture* texture = nullptr;
    if (!loader.LoadTexture(*Driver(), name, archive, context_.device->ColourBits(), texture)) return false;
    texture_ = texture;
    width_ = loader.LastWidth();
    height_ = loader.LastHeight();
    extent_ = irr::core::dimension2du(static_cast<irr::u32>(width_), static_cast<irr::u32>(height_));
    hasAlpha = loader.LastHasAlpha();
    // A picture without its own alpha is keyed only when it was decoded just now; a texture
    // returned from the driver's cache was keyed on its first load.
    if (!hasAlpha && loader.LastWasDecoded()) KeyOutMagenta();  // a cached texture is keyed already
    // The texture belongs to the driver's cache, so Release never removes it.
    shared_ = true;
    source_ = rectangle != nullptr ? *rectangle : PixelRect{};
    return true;
}

void CImage2D::KeyOutMagenta() { Driver()->makeColorKeyTexture(texture_, irr::video::SColor(0, 255, 0, 255)); }

bool CImage2D::LoadBlank(const PixelRect* rectangle) {
    char stock[32];
    std::snprintf(stock, sizeof stock, "Stock#%d", context_.loader->NextStockNumber());
    name_ = stock;
    const int width = rectangle != nullptr ? rectangle->Width() : 0;
    const int height = rectangle != nullptr ? rectangle->Height() : 0;
    irr::video::ITexture* texture = context_.loader->CreateBlankTexture(*Driver(), width, height);
    if (texture == nullptr) return false;
    texture_ = texture;
    // Zeroing pitch times height bytes clears every row, padding included; when the lock fails,
    // the texels stay as the loader created them.
    if (void* texels = texture_->lock(irr::video::ETLM_WRITE_ONLY)) {
        std::memset(texels, 0, static_cast<size_t>(texture_->getPitch()) * texture_->getSize().Height);
        texture_->unlock();
    }
    width_ = width;
    height_ = height;
    extent_ = texture_->getOriginalSize();
    hasAlpha = false;
    source_ = rectangle != nullptr ? *rectangle : PixelRect{};
    // A blank texture is the image's own, so Release removes it from the driver.
    shared_ = false;
    return true;
}

bool CImage2D::LoadSurfacePicture(const std::string& name, const PixelRect* rectangle) {
    CImageLoader& loader = *context_.loader;
    const ArchiveSelection& archive = context_.archive != nullptr ? *context_.archive : kNoArchive;
    if (!loader.LoadSurface(SurfaceKind(), name, archive, rectangle, surface_)) return false;
    width_ = loader.LastWidth();
    height_ = loader.LastHeight();
    hasAlpha = loader.LastHasAlpha();
    // Without alpha of its own, the surface's alpha channel is rebuilt from the colour key.
    if (!hasAlpha) SetAlphaFromColourKey();
    name_ = Cut(name);
    source_ = rectangle != nullptr ? *rectangle : PixelRect{};
    return true;
}

bool CImage2D::LoadBlankSurface(const PixelRect* rectangle) {
    const int width = rectangle != nullptr ? rectangle->Width() : 0;
    const int height = rectangle != nullptr ? rectangle->Height() : 0;
    if (!CImageLoader::CreateBlankSurface(SurfaceKind(), width, height, surface_)) return false;
    width_ = width;
    height_ = height;
    hasAlpha = false;
    char stock[32];
    std::snprintf(stock, sizeof stock, "Stock#%d", context_.loader->NextStockNumber());
    name_ = stock;
    source_ = *rectangle;
    return true;
}

// A pixel that is exactly the magenta key becomes fully transparent, every other one opaque.
void CImage2D::SetAlphaFromColourKey() {
    uint32_t* pixels = surface_.Lock();
    if (pixels == nullptr) return;
    for (int line = 0; line < surface_.Height(); ++line) {
        // Rows are reached through the pitch in bytes, which can exceed width times 4. With a
        // pitch of 1024, row 3 starts 3072 bytes in.
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(line) * surface_.Pitch());
        for (int column = 0; column < surface_.Width(); ++column) {
            uint32_t& pixel = row[column];
            // The key pixel keeps its colour bits with alpha 0, and every other pixel keeps its
            // colour with alpha set to full.
            pixel = pixel == CImageLoader::kSurfaceColourKey ? pixel & kRgbMask : pixel | kOpaqueAlpha;
        }
    }
    surface_.Unlock();
}

bool CImage2D::LoadPackMember(const std::string& name) {
    if (context_.loader == nullptr) return false;
    const ArchiveSelection& archive = context_.archive != nullptr ? *context_.archive : kNoArchive;
    // ParsePackEntry fills the loader's Entry from the name; the member's rectangle inside the
    // pack picture becomes the source.
    if (!context_.loader->ParsePackEntry(name, archive)) return false;
    const TexturePackEntry& entry = context_.loader->Entry();
    source_ = PixelRect{entry.left, entry.top, entry.right, entry.bottom};
    if (OnSurfaceDevice()) {
        // Texture packs are a feature of the 3D devices: the member holds no pixels here.
        Release();
        shared_ = true;
        packMember_ = true;
        return true;
    }
    if (Driver() == nullptr) return false;
    UnlockPixels();
    Release();
    irr::video::ITexture* texture = nullptr;
    const std::string picture = entry.picture;
    // The whole pack picture is loaded as a cached texture. extent_ gets the picture's size, while
    // width_ and height_ get the member's: a 64 by 32 member of a 1024 by 1024 picture gives 64 by
    // 32.
    if (!context_.loader->LoadTexture(*Driver(), picture, archive, context_.device->ColourBits(), texture)) return false;
    texture_ = texture;
    name_ = name;
    hasAlpha = context_.loader->LastHasAlpha();
    extent_ = irr::core::dimension2du(static_cast<irr::u32>(context_.loader->LastWidth()),
                                      static_cast<irr::u32>(context_.loader->LastHeight()));
    width_ = source_.Width();
    height_ = source_.Height();
    packMember_ = true;
    shared_ = true;
    // A member stored turned gets an atlas rotation of 270 for the placement; any other member
    // gets 0.
    atlasRotation_ = entry.rotated ? kTurnedMemberRotation : 0;
    return true;
}

uint8_t* CImage2D::LockPixels() {
    if (texture_ == nullptr && !surface_.Exists()) return nullptr;
    // The texture or surface is locked only once; later calls reuse the pointer and the pitch
    // until UnlockPixels.
    if (locked_ == nullptr) {
        locked_ = texture_ != nullptr ? static_cast<uint8_t*>(texture_->lock()) : reinterpret_cast<uint8_t*>(surface_.Lock());
        if (locked_ == nullptr) return nullptr;
        pitch_ = texture_ != nullptr ? static_cast<int>(texture_->getPitch()) : surface_.Pitch();
    }
    if (!packMember_) return locked_;
    // A pack member's pointer moves to its rectangle's top-left corner. A pitch of 4096, a top of
    // 10 and a left of 20 give 40960 + 80 = 41040 bytes in.
    return locked_ + static_cast<ptrdiff_t>(pitch_) * source_.top + kBytesPerTexel * source_.left;
}

void CImage2D::UnlockPixels() {
    if (locked_ != nullptr && texture_ != nullptr) texture_->unlock();
    if (locked_ != nullptr) surface_.Unlock();
    locked_ = nullptr;
    pitch_ = 0;
}

void CImage2D::Release() {
    UnlockPixels();
    // Only an owned texture is removed from the driver; a shared one stays in the cache for other
    // images.
    if (texture_ != nullptr && !shared_ && Driver() != nullptr) Driver()->removeTexture(texture_);
    texture_ = nullptr;
    // Name, sizes and source stay; the shared, pack and rotation flags are reset for the next
    // load.
    if (!shared_) surface_.Free();
    shared_ = false;
    packMember_ = false;
    atlasRotation_ = 0;
}

ImagePlacement CImage2D::Placement() const {
    // Copies the drawing attributes into one geometry for PlaceImage; pack members draw their
    // rectangle, every other image its whole size.
    ImageGeometry g;
    g.x = x;
    g.y = y;
    if (parent != nullptr) {
        g.hasParent = true;
        g.parentX = parent->x;
        g.parentY = parent->y;
    }
    g.scaling = context_.scaling;
    g.angle = angle;
    g.alignX = alignX;
    g.alignY = alignY;
    g.scaleX = scaleX;
    g.scaleY = scaleY;
    g.source = packMember_ ? source_ : PixelRect{0, 0, width_, height_};
    g.width = width_;
    g.height = height_;
    g.flipVertical = flipVertical;
    g.flipHorizontal = flipHorizontal;
    g.cropLeft = cropLeft;
    g.cropTop = cropTop;
    g.cropRight = cropRight;
    g.cropBottom = cropBottom;
    g.atlasRotation = atlasRotation_;
    // The screen size goes into the geometry only on 3D devices.
    if (context_.device != nullptr && context_.device->Has3D()) {
        g.screenWidth = context_.device->Width();
        g.screenHeight = context_.device->Height();
    }
    return PlaceImage(g);
}

void CImage2D::Draw() {
    if (OnSurfaceDevice()) {
        Draw(context_.device->Surfaces().Back());
    } else {
        Draw(kTextureTarget);
    }
}

bool CImage2D::Draw(int target) {
    const ImagePlacement placement = Placement();
    // The angle is written back from the placement before the visibility test, so a hidden image
    // also has it brought into range.
    angle = placement.storedAngle;
    if (!visible || target == 0) return false;
    irr::video::IVideoDriver* driver = Driver();
    if (driver == nullptr || texture_ == nullptr) return false;
    // The drawn rectangle is recorded only when a draw is attempted.
    drawn_ = placement.drawn;
    return DrawRotatedImage(*driver, texture_, extent_, placement.destination, placement.source, VertexColour(colour, alpha),
                            placement.rotation, placement.pivotX, placement.pivotY);
}

bool CImage2D::Draw(sys::PixelSurface& target, const PixelRect* clip) {
    const ImagePlacement placement = Placement();
    angle = placement.storedAngle;
    if (!visible || !target.Exists() || !surface_.Exists()) return false;
    drawn_ = placement.drawn;
    return TakesKeyedCopy(placement) ? DrawKeyedCopy(target, placement, clip) : DrawOnProcessor(target, placement, clip);
}

// Upright, unfaded, untinted and unmirrored pictures without their own alpha are copied keyed,
// unless they always take the drawing on the processor.
bool CImage2D::TakesKeyedCopy(const ImagePlacement& placement) const {
    const bool faded = alpha > 0 && alpha < 1;
    // The image counts as tinted when red, green or blue is below 255: 0xFFFF8080 is tinted,
    // 0x00FFFFFF is not.
    const bool tinted = (colour & kRgbMask) != kRgbMask;
    // A negative source width or height marks a mirrored draw.
    const bool mirrored = placement.source.Width() < 0 || placement.source.Height() < 0;
    const bool upright = placement.rotation == 0 && placement.destination.Width() > 0 && placement.destination.Height() > 0;
    return upright && gamma == 0 && !useGdiPlus && !hasAlpha && !faded && !tinted && !mirrored;
}

bool CImage2D::DrawKeyedCopy(sys::PixelSurface& target, const ImagePlacement& placement, const PixelRect* clip) {
    PixelRect d = placement.destination;
    PixelRect s = placement.source;
    const int screenWidth = target.Width();
    const int screenHeight = target.Height();
    // ClipToScreen trims the destination and the source together and returns false when nothing of
    // the image falls on the target.
    if (!ClipToScreen(d, s, screenWidth, screenHeight)) return false;
    surface_.SetColourKey(colourKey);
    const PixelRect clipRect = clip != nullptr ? *clip : PixelRect{0, 0, screenWidth, screenHeight};
    return surface_.CopyKeyedTo(target, s, d, &clipRect);
}

bool CImage2D::DrawOnProcessor(sys::PixelSurface& target, const ImagePlacement& placement, const PixelRect* clip) {
    CpuImageDraw draw;
    draw.destination = placement.destination;
    draw.source = placement.source;
    draw.angle = placement.rotation;
    draw.pivotX = placement.pivotX;
    draw.pivotY = placement.pivotY;
    // The opacity is the alpha only when it fades; 0, 1 and out-of-range values all draw opaque.
    draw.opacity = alpha > 0 && alpha < 1 ? alpha : 1;
    draw.tint = colour & kRgbMask;
    draw.gamma = gamma;
    draw.keyed = !hasAlpha;
    draw.colourKey = colourKey;
    draw.clip = clip;
    // Only surfaces that are not already locked get locked and then unlocked here, so a lock held
    // by the caller stays in place.
    const bool pictureLockedHere = !surface_.IsLocked();
    const bool targetLockedHere = !target.IsLocked();
    const PixelBlock picture{surface_.Lock(), surface_.Width(), surface_.Height(), surface_.Pitch(), hasAlpha};
    const PixelBlock screen{target.Lock(), target.Width(), target.Height(), target.Pitch(), false};
    const bool drawn = PaintImage(picture, screen, 0, 0, draw);
    if (targetLockedHere) target.Unlock();
    if (pictureLockedHere) surface_.Unlock();
    return drawn;
}

}  // namespace tavn
