#include "render/CImage2D.h"

#include <cstdio>
#include <cstring>

namespace tavn {
namespace {

constexpr std::string_view kPackMarkLower = ".tid>>";
constexpr std::string_view kPackMarkUpper = ".TID>>";
constexpr float kTurnedMemberRotation = 270.0f;
constexpr int kBytesPerTexel = 4;
const ArchiveSelection kNoArchive;

bool NamesPackMember(const std::string& name) {
    return name.find(kPackMarkLower) != std::string::npos || name.find(kPackMarkUpper) != std::string::npos;
}

std::string Cut(std::string text) {
    if (text.size() >= CImageLoader::kMaxName) text.resize(CImageLoader::kMaxName - 1);
    return text;
}

}  // namespace

CImage2D::CImage2D(const ImageContext& context) : context_(context) {
    if (context_.device != nullptr) {
        x = static_cast<float>(context_.device->Width() / 2);
        y = static_cast<float>(context_.device->Height() / 2);
    }
    const PixelRect single{0, 0, 1, 1};
    Load(nullptr, &single);
}

CImage2D::CImage2D(const ImageContext& context, const std::string& name) : CImage2D(context) { Load(name.c_str()); }

CImage2D::~CImage2D() {
    if (context_.tables != nullptr) context_.tables->RemoveFromAllLayers(this);
    UnlockPixels();
    Release();
}

irr::video::IVideoDriver* CImage2D::Driver() const {
    return context_.device != nullptr && context_.device->Has3D() ? context_.device->Driver() : nullptr;
}

bool CImage2D::Load(const char* name, const PixelRect* rectangle) {
    if (name != nullptr && NamesPackMember(name)) return LoadPackMember(name);
    if (Driver() == nullptr || context_.loader == nullptr) return false;
    UnlockPixels();
    Release();
    return name != nullptr ? LoadPicture(name, rectangle) : LoadBlank(rectangle);
}

void CImage2D::TakeName(const std::string& file) { name_ = Cut(name_.empty() ? file : name_ + "<>" + file); }

bool CImage2D::LoadPicture(const std::string& name, const PixelRect* rectangle) {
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
    if (!hasAlpha && loader.LastWasDecoded()) KeyOutMagenta();  // a cached texture is keyed already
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
    if (void* texels = texture_->lock(irr::video::ETLM_WRITE_ONLY)) {
        std::memset(texels, 0, static_cast<size_t>(texture_->getPitch()) * texture_->getSize().Height);
        texture_->unlock();
    }
    width_ = width;
    height_ = height;
    extent_ = texture_->getOriginalSize();
    hasAlpha = false;
    source_ = rectangle != nullptr ? *rectangle : PixelRect{};
    shared_ = false;
    return true;
}

bool CImage2D::LoadPackMember(const std::string& name) {
    if (context_.loader == nullptr) return false;
    const ArchiveSelection& archive = context_.archive != nullptr ? *context_.archive : kNoArchive;
    if (!context_.loader->ParsePackEntry(name, archive)) return false;
    const TexturePackEntry& entry = context_.loader->Entry();
    source_ = PixelRect{entry.left, entry.top, entry.right, entry.bottom};
    if (Driver() == nullptr) return false;
    UnlockPixels();
    Release();
    irr::video::ITexture* texture = nullptr;
    const std::string picture = entry.picture;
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
    atlasRotation_ = entry.rotated ? kTurnedMemberRotation : 0;
    return true;
}

uint8_t* CImage2D::LockPixels() {
    if (texture_ == nullptr) return nullptr;
    if (locked_ == nullptr) {
        locked_ = static_cast<uint8_t*>(texture_->lock());
        if (locked_ == nullptr) return nullptr;
        pitch_ = static_cast<int>(texture_->getPitch());
    }
    if (!packMember_) return locked_;
    return locked_ + static_cast<ptrdiff_t>(pitch_) * source_.top + kBytesPerTexel * source_.left;
}

void CImage2D::UnlockPixels() {
    if (locked_ != nullptr && texture_ != nullptr) texture_->unlock();
    locked_ = nullptr;
    pitch_ = 0;
}

void CImage2D::Release() {
    UnlockPixels();
    if (texture_ != nullptr && !shared_ && Driver() != nullptr) Driver()->removeTexture(texture_);
    texture_ = nullptr;
    shared_ = false;
    packMember_ = false;
    atlasRotation_ = 0;
}

ImagePlacement CImage2D::Placement() const {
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
    if (context_.device != nullptr) {
        g.screenWidth = context_.device->Width();
        g.screenHeight = context_.device->Height();
    }
    return PlaceImage(g);
}

bool CImage2D::Draw(int target) {
    const ImagePlacement placement = Placement();
    angle = placement.storedAngle;
    if (!visible || target == 0) return false;
    irr::video::IVideoDriver* driver = Driver();
    if (driver == nullptr || texture_ == nullptr) return false;
    drawn_ = placement.drawn;
    return DrawRotatedImage(*driver, texture_, extent_, placement.destination, placement.source, VertexColour(colour, alpha),
                            placement.rotation, placement.pivotX, placement.pivotY);
}

}  // namespace tavn
