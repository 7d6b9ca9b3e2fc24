// The process's picture loader: turns a picture file (on disk, a member of a ".fsp" or ".zip"
// archive, or of the default archive) into a texture of the 3D video driver or, on the 2D device
// family, into a 32-bit surface decoded by the 3D library's picture loaders (on a device without a
// window, started on first use); makes blank textures with power-of-two sides and blank surfaces
// keyed on magenta, and parses texture-pack member lines. It keeps the last picture's size, pitch
// and alpha flag, the last parsed pack entry, and one record per successful load.
// Loads must not run at the same time: the last-picture fields are shared by every caller.
#pragma once

#include "archive/ArchiveSelection.h"
#include "core/IrrlichtApi.h"
#include "core/IrrlichtRef.h"
#include "render/TexturePackEntry.h"
#include "sys/PixelSurface.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

class CImageLoader {
public:
    static constexpr size_t kMaxName = 260;  // names are kept to 259 characters

    enum class Kind { DirectDraw2Surface = 0, DirectDraw7Surface = 1, Texture = 2 };
    static constexpr uint32_t kSurfaceColourKey = 0x00FF00FF;  // magenta, every surface's transparent colour
    static constexpr int kSurfaceBits = 32;                    // every surface's depth

    CImageLoader() = default;
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    struct LoadRecord {
        std::string name;        // the requested name, cut to 259 characters
        int width = 0;           // the picture's own size
        int height = 0;
        int pitch = 0;           // bytes per row of the picture data
        int bitsPerPixel = 0;    // the device's colour depth
        bool hasAlpha = false;   // a Targa picture
        void* handle = nullptr;  // the texture or surface
    };

    // Loads the named picture as a texture of the driver (the same texture for the same name);
    // false when no such picture decodes. `archive` gives the default archive and password.
    bool LoadTexture(irr::video::IVideoDriver& driver, const std::string& name, const ArchiveSelection& archive,
                     int colourBits, irr::video::ITexture*& handle);
    // A blank 32-bit texture named "Texture[%d]", each side rounded up to a power of two; none on failure.
    irr::video::ITexture* CreateBlankTexture(irr::video::IVideoDriver& driver, int width, int height);

    // Loads the named picture into a new 32-bit surface (kinds 0 and 1): 0x00RRGGBB, or 0xAARRGGBB
    // for a Targa picture. With a rectangle the surface holds that part of the picture, pixels
    // outside the picture zero. False when no such picture decodes.
    bool LoadSurface(Kind kind, const std::string& name, const ArchiveSelection& archive, const PixelRect* rectangle,
                     sys::PixelSurface& surface);
    // A blank surface of the size, every pixel zero, keyed on magenta; false when none can be made.
    static bool CreateBlankSurface(Kind kind, int width, int height, sys::PixelSurface& surface);

    // Parses the member line of the pack member named "pack.tid>>member" into Entry().
    bool ParsePackEntry(const std::string& name, const ArchiveSelection& archive);
    const TexturePackEntry& Entry() const { return entry_; }

    int NextStockNumber() { return ++stockCounter_; }  // names blank images "Stock#%d", from 1

    int LastWidth() const { return lastWidth_; }
    int LastHeight() const { return lastHeight_; }
    int LastPitch() const { return lastPitch_; }
    bool LastHasAlpha() const { return lastHasAlpha_; }
    bool LastWasDecoded() const { return lastDecoded_; }  // not taken from the texture cache
    const std::vector<LoadRecord>& Records() const { return records_; }

    // The next power of two at or above the side; 0 and 1 stay.
    static uint32_t RoundUpToPowerOfTwo(uint32_t side);
    // True when the picture name marks a picture with its own alpha (".tga" or ".TGA").
    static bool NamesAlphaPicture(std::string_view name);
    // The member's entry from the pack text; nothing when no line begins with the member name.
    // With `pictureArchive`, the picture is named "archive::file".
    static std::optional<TexturePackEntry> FindPackLine(std::string_view text, std::string_view member,
                                                        const std::string* pictureArchive);

private:
    IrrlichtRef<irr::io::IReadFile> OpenPicture(const std::string& name, const ArchiveSelection& archive);
    // Decodes the picture and adds it to the driver's texture cache under its name.
    irr::video::ITexture* DecodeTexture(irr::video::IVideoDriver& driver, const std::string& name, const ArchiveSelection& archive);
    irr::video::IVideoDriver* Decoder();  // the picture loaders, started on first use
    std::optional<std::string> ReadPackText(const std::string& packPath, const ArchiveSelection& archive, bool& fromArchive);

    int lastWidth_ = 0;                // the last loaded picture's size
    int lastHeight_ = 0;
    int lastPitch_ = 0;                // its row pitch, bytes
    bool lastHasAlpha_ = false;        // it was a Targa picture
    bool lastDecoded_ = false;         // it was decoded, not found in the texture cache
    TexturePackEntry entry_;           // the last parsed pack entry
    std::vector<LoadRecord> records_;  // one per successful load, never searched
    int blankCounter_ = 0;             // names the next blank texture
    // The pictures' own sizes: the software renderers shrink textures as they make them.
    std::map<std::string, irr::core::dimension2du> pictureSizes_;  // by requested name
    int stockCounter_ = 0;             // the last blank image's number
    IrrlichtRef<irr::IrrlichtDevice> decoder_;  // a device without a window that lends its picture loaders
};

}  // namespace tavn
