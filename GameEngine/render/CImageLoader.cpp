/*
 * Loads pictures for the renderer. A name is opened either as an archive path with a member or
 * through the media lookup with the default archive. The 3D library's image loaders decode it, and
 * the result becomes a driver texture or is copied into a 32-bit pixel surface. Textures are
 * looked up in the driver's cache by name first, and each picture's own size is kept by name
 * because the texture made from it can be smaller. Surfaces are decoded by a windowless
 * null-driver device made on first use. Each successful load overwrites the last-picture fields
 * and appends a record. Names such as "pack.tid>>member" are resolved by reading the pack text and
 * parsing the member's line.
 */
#include "render/CImageLoader.h"

#include "archive/ArchiveMember.h"
#include "archive/ArchiveNames.h"
#include "archive/IrrlichtReadFile.h"
#include "archive/MediaFiles.h"
#include "archive/MemoryFileReader.h"
#include "sys/FileIo.h"
#include "text/TextUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavn {
namespace {

// Both spellings are tried, lower case first, so a name must use one of them exactly; a mixed-case
// mark is not found.
constexpr std::string_view kPackMarkLower = ".tid>>";
constexpr std::string_view kPackMarkUpper = ".TID>>";
// The mark ends in this separator. ParsePackEntry cuts it off the pack path and starts the member
// name after it.
constexpr std::string_view kPackMemberSeparator = ">>";
// Fields may be separated by any run of spaces, commas, tabs or line ends, so "0, 0" gives two
// fields and no empty ones.
constexpr std::string_view kPackFieldSeparators = " ,\t\r\n";
// The rotated flag is the last of the ten fields, index 9. Fields 5 to 8 are skipped.
constexpr int kPackFields = 10;  // picture, four sides, four unused numbers, rotated

// Returns the position of the first lower-case mark if there is one, otherwise of the upper-case
// mark, or npos when neither appears.
size_t FindPackMark(std::string_view name) {
    const size_t lower = name.find(kPackMarkLower);
    return lower != std::string_view::npos ? lower : name.find(kPackMarkUpper);
}

// Splits on runs of separators, so leading, trailing and repeated separators produce no empty
// fields. For example, " a,, b " gives "a" and "b". The views point into `line`, which must
// outlive them.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(kPackFieldSeparators, at);
        if (start == std::string_view::npos) break;
        // find_first_of gives npos for the last field; clamping to the size makes end - start that
        // field's length.
        const size_t end = std::min(line.find_first_of(kPackFieldSeparators, start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

// Runs the texture creation with mip-maps off: images are drawn at their own size.
template <typename Create>
irr::video::ITexture* WithoutMipMaps(irr::video::IVideoDriver& driver, Create create) {
    // The caller's mip-map setting is read first and put back after the creation, so the change
    // lasts only for this one texture.
    const bool mipMaps = driver.getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS);
    driver.setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
    irr::video::ITexture* texture = create();
    driver.setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, mipMaps);
    return texture;
}

// Copies the picture's part into the surface, pixels outside the picture left zero.
void CopyPicture(irr::video::IImage& image, const PixelRect& part, bool withAlpha, sys::PixelSurface& surface) {
    const irr::core::dimension2du size = image.getDimension();
    // Without alpha the top byte is masked off, so the pixel is 0x00RRGGBB. A Targa picture keeps
    // its alpha byte.
    const uint32_t mask = withAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    uint32_t* pixels = surface.Lock();
    // If the surface cannot be locked, nothing is copied and Unlock is not called.
    if (pixels == nullptr) return;
    for (int y = 0; y < surface.Height(); ++y) {
        // Rows are reached through the pitch in bytes, not the width, because a surface row may be
        // padded beyond Width() * 4.
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * surface.Pitch());
        // The part's top-left corner maps to the surface's (0, 0). Rows and columns that fall
        // outside the picture, above, below or to either side, are skipped rather than clamped.
        const int pictureY = part.top + y;
        if (pictureY < 0 || pictureY >= static_cast<int>(size.Height)) continue;
        for (int x = 0; x < surface.Width(); ++x) {
            const int pictureX = part.left + x;
            if (pictureX < 0 || pictureX >= static_cast<int>(size.Width)) continue;
            row[x] = image.getPixel(static_cast<irr::u32>(pictureX), static_cast<irr::u32>(pictureY)).color & mask;
        }
    }
    surface.Unlock();
}

int FieldInteger(std::string_view field) {
    // Parses a leading decimal integer, for example "64" gives 64 and " 12px" gives 12. A field
    // with no leading number gives 0. The copy into a std::string supplies the terminating zero
    // that strtol needs.
    return static_cast<int>(std::strtol(std::string(field).c_str(), nullptr, 10));
}

}  // namespace

// Creates the null-driver device only once. If creation fails, decoder_ stays empty, nullptr is
// returned, and the next call tries again.
irr::video::IVideoDriver* CImageLoader::Decoder() {
    if (!decoder_) {
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_NONE;
        decoder_ = Adopt(irr::createDeviceEx(parameters));
    }
    return decoder_ ? decoder_->getVideoDriver() : nullptr;
}

uint32_t CImageLoader::RoundUpToPowerOfTwo(uint32_t side) {
    // 0 and 1 are returned unchanged. For example, 300 doubles 1, 2, 4 … 256, 512 and gives 512,
    // while 256 gives 256.
    if (side <= 1) return side;
    uint32_t power = 1;
    while (power < side && power < (1u << 31)) power <<= 1;
    return power;
}

// Decides alpha from the name alone: any ".tga" or ".TGA" in the name counts, not only as its
// ending. Mixed case such as ".Tga" does not count.
bool CImageLoader::NamesAlphaPicture(std::string_view name) {
    return name.find(".tga") != std::string_view::npos || name.find(".TGA") != std::string_view::npos;
}

IrrlichtRef<irr::io::IReadFile> CImageLoader::OpenPicture(const std::string& name, const ArchiveSelection& archive) {
    // A name that splits into archive and member is read whole from that archive into memory. An
    // archive of unknown kind, a missing member or an empty member gives an empty reference.
    if (const std::optional<ArchivePath> path = SplitAtSeparator(name)) {
        if (KindOfArchive(path->archive) == ArchiveKind::Unknown) return {};
        ExtractedMember member = ExtractArchiveMember(path->archive, path->member, archive.password);
        if (!member.Found() || member.bytes.empty()) return {};
        return Adopt<irr::io::IReadFile>(new IrrlichtReadFile(std::make_unique<MemoryFileReader>(std::move(member.bytes)), name.c_str()));
    }
    // Other names go through the media lookup with the default archive. The lookup can hand back a
    // reader yet report that the archive member was missing, and that case also fails.
    OpenedFile opened = OpenMediaFile(name.c_str(), archive);
    if (!opened.reader || opened.memberMissing) return {};
    return Adopt<irr::io::IReadFile>(new IrrlichtReadFile(std::move(opened.reader), name.c_str()));
}

irr::video::ITexture* CImageLoader::DecodeTexture(irr::video::IVideoDriver& driver, const std::string& name,
                                                 const ArchiveSelection& archive) {
    // The file reference is released when this returns; the decoded image is copied into the
    // texture, so the file is not needed afterwards.
    const IrrlichtRef<irr::io::IReadFile> file = OpenPicture(name, archive);
    if (!file) return nullptr;
    const IrrlichtRef<irr::video::IImage> image = Adopt(driver.createImageFromFile(file.Get()));
    if (!image) return nullptr;
    irr::video::ITexture* texture = WithoutMipMaps(driver, [&] { return driver.addTexture(name.c_str(), image.Get()); });
    // Records the decoded picture's size under the requested name only when a texture was made.
    // LoadTexture later reports this size instead of the texture's, which may have been shrunk.
    if (texture != nullptr) pictureSizes_[name] = image->getDimension();
    return texture;
}

bool CImageLoader::LoadTexture(irr::video::IVideoDriver& driver, const std::string& name, const ArchiveSelection& archive,
                               int colourBits, irr::video::ITexture*& handle) {
    // A texture already added under this exact name is reused without decoding. lastDecoded_
    // records which path was taken.
    irr::video::ITexture* texture = driver.findTexture(name.c_str());
    lastDecoded_ = texture == nullptr;
    if (texture == nullptr) texture = DecodeTexture(driver, name, archive);
    if (texture == nullptr) return false;
    handle = texture;
    const auto known = pictureSizes_.find(name);
    // The remembered picture size is used when there is one. Otherwise, for a cached texture
    // loaded elsewhere, the texture's original size is reported.
    const irr::core::dimension2du size = known != pictureSizes_.end() ? known->second : texture->getOriginalSize();
    lastWidth_ = static_cast<int>(size.Width);
    lastHeight_ = static_cast<int>(size.Height);
    lastPitch_ = static_cast<int>(texture->getPitch());
    lastHasAlpha_ = NamesAlphaPicture(name);
    // Every successful call appends a record, including calls served from the cache, so the same
    // texture can appear many times.
    records_.push_back({name.substr(0, kMaxName - 1), lastWidth_, lastHeight_, lastPitch_, colourBits, lastHasAlpha_, texture});
    return true;
}

bool CImageLoader::LoadSurface(Kind kind, const std::string& name, const ArchiveSelection& archive, const PixelRect* rectangle,
                               sys::PixelSurface& surface) {
    // The surface is emptied first, so every failing return below leaves it without pixels.
    surface.Free();
    if (kind == Kind::Texture) return false;
    irr::video::IVideoDriver* decoder = Decoder();
    if (decoder == nullptr) return false;
    const IrrlichtRef<irr::io::IReadFile> file = OpenPicture(name, archive);
    if (!file) return false;
    const IrrlichtRef<irr::video::IImage> image = Adopt(decoder->createImageFromFile(file.Get()));
    if (!image) return false;
    const int pictureWidth = static_cast<int>(image->getDimension().Width);
    const int pictureHeight = static_cast<int>(image->getDimension().Height);
    // Without a rectangle the whole picture is copied. With one, the surface takes the rectangle's
    // size even where it reaches past the picture.
    const PixelRect part = rectangle != nullptr ? *rectangle : PixelRect{0, 0, pictureWidth, pictureHeight};
    const bool hasAlpha = NamesAlphaPicture(name);
    // If Create fails, nothing is copied. The Exists check below then turns that into a false
    // return.
    if (surface.Create(part.Width(), part.Height(), true)) {
        CopyPicture(*image.Get(), part, hasAlpha, surface);
    }
    if (!surface.Exists()) return false;
    surface.SetColourKey(kSurfaceColourKey);
    lastWidth_ = surface.Width();
    lastHeight_ = surface.Height();
    lastPitch_ = surface.Pitch();
    lastHasAlpha_ = hasAlpha;
    lastDecoded_ = true;
    // Surfaces are always recorded at 32 bits.
    records_.push_back({name.substr(0, kMaxName - 1), lastWidth_, lastHeight_, lastPitch_, kSurfaceBits, false, surface.Handle()});
    return true;
}

bool CImageLoader::CreateBlankSurface(Kind kind, int width, int height, sys::PixelSurface& surface) {
    surface.Free();
    // The texture kind is refused here because textures are made by CreateBlankTexture.
    if (kind == Kind::Texture || !surface.Create(width, height, true)) return false;
    surface.SetColourKey(kSurfaceColourKey);
    return true;
}

irr::video::ITexture* CImageLoader::CreateBlankTexture(irr::video::IVideoDriver& driver, int width, int height) {
    if (width < 0 || height < 0) return nullptr;
    // Writes at most 31 characters and a terminating zero; the counter is an int, which fits well
    // within that.
    char name[32];
    // The counter advances even when the size check below fails, so numbers can be skipped.
    std::snprintf(name, sizeof name, "Texture[%d]", blankCounter_++);
    const irr::core::dimension2du size(RoundUpToPowerOfTwo(static_cast<uint32_t>(width)),
                                       RoundUpToPowerOfTwo(static_cast<uint32_t>(height)));
    // A side of 0 rounds to 0 and gives no texture. The negative check above keeps the unsigned
    // cast from turning, say, -1 into a huge side.
    if (size.Width == 0 || size.Height == 0) return nullptr;
    return WithoutMipMaps(driver, [&] { return driver.addTexture(size, name, irr::video::ECF_A8R8G8B8); });
}

std::optional<TexturePackEntry> CImageLoader::FindPackLine(std::string_view text, std::string_view member,
                                                           const std::string* pictureArchive) {
    size_t at = 0;
    while (at < text.size()) {
        // Lines end at either '\r' or '\n'. A "\r\n" pair therefore yields an empty line between
        // them, which the next check skips.
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The member must be a prefix of the line, compared ignoring case. The first matching line
        // wins.
        if (line.empty() || !StartsWithIgnoringCase(line, member)) continue;
        // For example, with member "hero" and line "hero pics.png 0,0,64,32 0 0 0 0 1", the fields
        // are "pics.png", 0, 0, 64, 32, four zeros and 1. That gives left 0, top 0, right 64,
        // bottom 32 and rotated true.
        const std::vector<std::string_view> fields = SplitFields(line.substr(member.size()));
        TexturePackEntry entry;
        // Missing trailing fields read as 0, so a short line still gives an entry with zero sides
        // and no rotation.
        auto integer = [&](size_t index) { return index < fields.size() ? FieldInteger(fields[index]) : 0; };
        if (!fields.empty()) entry.picture = std::string(fields[0]);
        // When the pack came from an archive, the picture is named inside the same archive, so
        // OpenPicture later extracts it from there.
        if (pictureArchive != nullptr) entry.picture = JoinArchivePath(*pictureArchive, entry.picture);
        entry.left = integer(1);
        entry.top = integer(2);
        entry.right = integer(3);
        entry.bottom = integer(4);
        entry.rotated = integer(kPackFields - 1) != 0;
        return entry;
    }
    return std::nullopt;
}

std::optional<std::string> CImageLoader::ReadPackText(const std::string& packPath, const ArchiveSelection& archive,
                                                      bool& fromArchive) {
    fromArchive = false;
    // A pack file on disk takes priority. fromArchive stays false, so pictures named in it are
    // opened as plain names.
    if (auto bytes = sys::ReadFileBytes(packPath)) return std::string(bytes->begin(), bytes->end());
    // If the path itself names an archive, that archive is used. Otherwise the whole path is
    // looked up as a member of the default archive.
    const ArchivePath path = SplitMarkedArchive(packPath).value_or(ArchivePath{archive.archiveName, packPath});
    // With no archive to look in, there is nothing more to try.
    if (path.archive.empty()) return std::nullopt;
    ExtractedMember member = ExtractArchiveMember(path.archive, path.member, archive.password);
    if (!member.Found()) return std::nullopt;
    fromArchive = true;
    return std::string(member.bytes.begin(), member.bytes.end());
}

bool CImageLoader::ParsePackEntry(const std::string& name, const ArchiveSelection& archive) {
    const size_t mark = FindPackMark(name);
    // The whole name must fit the 259-character limit the records use.
    if (name.size() >= kMaxName || mark == std::string::npos) return false;
    // Keeps the name up to and including ".tid". For example, "data/ui.tid>>button" gives the pack
    // path "data/ui.tid" and the member "button".
    const std::string packPath = name.substr(0, mark + kPackMarkLower.size() - kPackMemberSeparator.size());
    const std::string member = name.substr(mark + kPackMarkLower.size());
    bool fromArchive = false;
    const std::optional<std::string> text = ReadPackText(packPath, archive, fromArchive);
    if (!text) return false;
    std::optional<TexturePackEntry> entry = FindPackLine(*text, member, fromArchive ? &archive.archiveName : nullptr);
    if (!entry) return false;
    entry->packPath = packPath;
    entry->member = member;
    // entry_ changes only on success, so a failed parse leaves the previous entry in place.
    entry_ = *entry;
    return true;
}

}  // namespace tavn
