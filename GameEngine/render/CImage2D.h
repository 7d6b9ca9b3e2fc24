// An image of the 2D layer: a picture with a position, alignment, scale, rotation, tint and
// opacity, drawn each frame from the display layers it sits in. On the 3D devices its pixels are a
// texture of the video driver: a picture loaded by name (shared through the driver's texture
// cache), a member rectangle of a texture pack, or a blank texture of its own. On the 2D devices
// they are a 32-bit surface of its own, copied keyed into the window's back surface or drawn
// turned, faded and tinted into it on the processor. Magenta pixels of pictures without their own
// alpha are keyed out. Every failure is silent: the operation returns false and the image is left
// empty.
#pragma once

#include "core/LayerItem.h"
#include "render/CImageLoader.h"
#include "render/ImageContext.h"
#include "render/ImageDrawing.h"
#include "sys/PixelSurface.h"

#include <cstdint>
#include <string>

namespace tavn {

class CImage2D : public LayerItem {
public:
    static constexpr uint32_t kColourKey = 0x00FF00FF;  // magenta, keyed out
    static constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
    static constexpr int kTextureTarget = 1;             // the draw target of 3D devices

    // A blank 1 by 1 image centred on the screen.
    explicit CImage2D(const ImageContext& context);
    // An image of the named picture, loaded with the archive's password.
    CImage2D(const ImageContext& context, const std::string& name);
    ~CImage2D() override;
    CImage2D(const CImage2D&) = delete;
    CImage2D& operator=(const CImage2D&) = delete;

    // Loads the named picture, or a blank image of the rectangle's size when `name` is null; the
    // rectangle also selects the part drawn. False when nothing loaded (the image is then empty).
    bool Load(const char* name, const PixelRect* rectangle = nullptr);
    uint8_t* LockPixels();  // first pixel (of the member's rectangle for a pack member), or null
    void UnlockPixels();
    void Release();         // lets go of the pixels; name and sizes stay

    // Draws the image on the target of a 3D device (any non-zero value); true when drawn.
    bool Draw(int target);
    // Draws the image of a 2D device into the target surface, within the clip when given; true when drawn.
    bool Draw(sys::PixelSurface& target, const PixelRect* clip = nullptr);
    // The placement of the next draw, without drawing.
    ImagePlacement Placement() const;

    // LayerItem
    bool DrawsOverScene() const override { return overScene; }
    void Draw() override;  // on the device's own target: the texture path or the back surface
    float BlinkInterval() const override { return blinkInterval; }
    uint64_t NextBlinkCount() const override { return nextBlink_; }
    void SetNextBlinkCount(uint64_t count) override { nextBlink_ = count; }
    bool IsShown() const override { return visible; }
    void SetShown(bool shown) override { visible = shown; }
    bool HasUpdateCallback() const override { return update.function != nullptr; }
    bool CallUpdateCallback() override { return update.function(update.context); }
    void ClearUpdateCallback() override { update = {}; }

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasTexture() const { return texture_ != nullptr; }
    irr::video::ITexture* Texture() const { return texture_; }
    bool HasSurface() const { return surface_.Exists(); }
    const sys::PixelSurface& Surface() const { return surface_; }
    const PixelRect& SourceRectangle() const { return source_; }
    bool IsPackMember() const { return packMember_; }
    bool IsShared() const { return shared_; }
    float AtlasRotation() const { return atlasRotation_; }
    int Pitch() const { return pitch_; }
    const PixelRect& DrawnRectangle() const { return drawn_; }

    // Drawing attributes.
    bool visible = true;              // drawn at all
    float x = 0;                      // position of the alignment point, design pixels
    float y = 0;
    float angle = 0;                  // degrees, clockwise; kept within (-360, 360) by each draw
    int alignX = AlignCentre;         // AlignLeft, AlignRight, AlignCentre or the hotspot column
    int alignY = AlignCentre;         // AlignTop, AlignBottom, AlignCentre or the hotspot row
    float scaleX = 1;
    float scaleY = 1;
    float gamma = 0;                  // 2D devices: gamma correction when not 0
    bool hasAlpha = false;            // the picture's own alpha is used (no colour key)
    float alpha = 0;                  // strictly between 0 and 1 fades; otherwise opaque
    bool useGdiPlus = true;           // 2D devices: always draw on the processor, never by the keyed copy
    uint32_t colour = kOpaqueWhite;   // tint; red, green and blue are used
    const CImage2D* parent = nullptr; // its position is added, or none
    bool flipVertical = false;
    bool flipHorizontal = false;
    int cropLeft = 0;                 // cut from each side, source pixels
    int cropTop = 0;
    int cropRight = 0;
    int cropBottom = 0;
    uint32_t colourKey = kColourKey;  // the transparent colour
    bool overScene = false;           // drawn after the 3D scene
    float blinkInterval = 0;          // seconds between blinks; 0: none
    FrameCallback update;             // run once per frame, or none

private:
    bool LoadPackMember(const std::string& name);
    bool LoadPicture(const std::string& name, const PixelRect* rectangle);
    bool LoadBlank(const PixelRect* rectangle);
    void KeyOutMagenta();
    bool OnSurfaceDevice() const;
    CImageLoader::Kind SurfaceKind() const;
    bool LoadSurfacePicture(const std::string& name, const PixelRect* rectangle);
    bool LoadBlankSurface(const PixelRect* rectangle);
    void SetAlphaFromColourKey();
    bool TakesKeyedCopy(const ImagePlacement& placement) const;
    bool DrawKeyedCopy(sys::PixelSurface& target, const ImagePlacement& placement, const PixelRect* clip);
    bool DrawOnProcessor(sys::PixelSurface& target, const ImagePlacement& placement, const PixelRect* clip);
    void TakeName(const std::string& file);
    irr::video::IVideoDriver* Driver() const;

    ImageContext context_;                   // device, scaling, layers, loader and archive
    std::string name_;                       // picture name, or "Stock#%d"
    irr::video::ITexture* texture_ = nullptr;  // the pixels on a 3D device, or none
    sys::PixelSurface surface_;              // the pixels on a 2D device, or none
    int width_ = 0;                          // picture size (a pack member's rectangle size)
    int height_ = 0;
    irr::core::dimension2du extent_;         // source pixels the texture's original size holds
    PixelRect source_;                       // part drawn; all zero: the whole picture
    bool packMember_ = false;                // a rectangle of a texture-pack picture
    bool shared_ = false;                    // held by the driver's texture cache, never removed here
    float atlasRotation_ = 0;                // 270 for a pack member stored turned
    uint8_t* locked_ = nullptr;              // first pixel while locked
    int pitch_ = 0;                          // bytes per row while locked
    PixelRect drawn_;                        // screen rectangle of the last draw
    uint64_t nextBlink_ = 0;                 // counter value of the next blink
};

}  // namespace tavn
