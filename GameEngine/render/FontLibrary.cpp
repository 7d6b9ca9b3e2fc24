/*
 * Reads TrueType files whole, records the family and style of every face in each file, and hands
 * out cairo faces built on FreeType faces opened from those bytes in memory. FileFace and
 * SystemFace cache their results per key under the library's mutex, and FileFace calls LoadFile
 * and then OpenFace while holding it. The bytes behind each cairo face are tied to it through a
 * FaceOwner stored as cairo user data, so they live until cairo releases the face, even after the
 * library itself is gone. Every FreeType face is opened and closed under the shared FreeType lock.
 */
#include "render/FontLibrary.h"

#include "archive/MediaFiles.h"
#include "text/TextUtilities.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <vector>

namespace tavn {

namespace {

// FreeType's library lives as long as the process: cairo may let go of a face after every font
// library is gone. Opening and closing faces on it is serialised by its lock.
struct FreeTypeLibrary {
    std::mutex mutex;              // guards face creation and release
    FT_Library library = nullptr;  // none when FreeType failed to start
};

FreeTypeLibrary& FreeType() {
    // The library is allocated once, thread-safely, and never deleted, so it is still there when
    // cairo releases faces during or after shutdown.
    static FreeTypeLibrary* shared = [] {
        auto* created = new FreeTypeLibrary;
        if (FT_Init_FreeType(&created->library) != 0) created->library = nullptr;
        return created;
    }();
    return *shared;
}

int StyleOf(const FT_Face face) {
    int style = kFontRegular;
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0) style |= kFontBold;
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0) style |= kFontItalic;
    return style;
}

}  // namespace

struct FontLibrary::LoadedFile {
    struct FaceInfo {
        std::string family;  // the face's family name
        int style = 0;       // kFontBold and kFontItalic bits it has
    };
    std::vector<uint8_t> bytes;   // the whole font file
    std::vector<FaceInfo> faces;  // by face index
};

namespace {

// What keeps an opened face alive for cairo: the FreeType face and the file bytes under it.
struct FaceOwner {
    FT_Face face = nullptr;
    std::shared_ptr<const void> file;
};

// Only the address of this key matters to cairo; its contents are never read.
const cairo_user_data_key_t kFaceOwnerKey{};

void ReleaseFaceOwner(void* data) {
    auto* owner = static_cast<FaceOwner*>(data);
    {
        std::lock_guard lock(FreeType().mutex);
        // The face is closed before the owner is deleted, because deleting the owner can free the
        // bytes the face reads from.
        FT_Done_Face(owner->face);
    }
    delete owner;
}

FT_Face NewMemoryFace(const std::vector<uint8_t>& bytes, FT_Long index) {
    FreeTypeLibrary& freeType = FreeType();
    std::lock_guard lock(freeType.mutex);
    FT_Face face = nullptr;
    if (freeType.library == nullptr ||
        FT_New_Memory_Face(freeType.library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, &face) != 0) {
        return nullptr;
    }
    return face;
}

void DoneFace(FT_Face face) {
    std::lock_guard lock(FreeType().mutex);
    FT_Done_Face(face);
}

std::optional<std::vector<uint8_t>> ReadFontBytes(const std::string& name, const ArchiveSelection& archive) {
    OpenedFile opened = OpenMediaFile(name.c_str(), archive);
    if (!opened.reader || opened.memberMissing) return std::nullopt;
    const uint64_t size = opened.reader->Size();
    // Empty files, files over kMaxFontBytes and short reads are rejected.
    if (size == 0 || size > FontLibrary::kMaxFontBytes) return std::nullopt;
    std::vector<uint8_t> bytes(size);
    if (opened.reader->Read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace

FontLibrary::~FontLibrary() {
    for (auto& [key, face] : faces_) cairo_font_face_destroy(face);
}

std::shared_ptr<FontLibrary::LoadedFile> FontLibrary::LoadFile(const std::string& fontFile, const ArchiveSelection& archive) {
    // Only files that loaded successfully are cached, so a failed name is read again on each
    // request.
    if (auto known = files_.find(fontFile); known != files_.end()) return known->second;
    std::shared_ptr<LoadedFile> file;
    if (auto bytes = ReadFontBytes(fontFile, archive)) {
        file = std::make_shared<LoadedFile>();
        file->bytes = std::move(*bytes);
        // Starts at 1 so that face 0 is probed; its num_faces then sets how many faces are
        // checked. If a later face fails to open, the faces found so far are kept.
        FT_Long count = 1;
        for (FT_Long index = 0; index < count; ++index) {
            FT_Face face = NewMemoryFace(file->bytes, index);
            if (face == nullptr) break;
            count = face->num_faces;
            file->faces.push_back({face->family_name != nullptr ? face->family_name : "", StyleOf(face)});
            DoneFace(face);
        }
        if (file->faces.empty()) file.reset();
    }
    if (file) files_[fontFile] = file;
    return file;
}

cairo_font_face_t* FontLibrary::OpenFace(const std::shared_ptr<LoadedFile>& file, const std::string& family, int style) {
    // The family and style asked for, else the family in any style, else the first face.
    size_t chosen = 0;
    int bestScore = -1;
    // Scores a matching family as 2 and a matching style as 1. Because the comparison is strict,
    // the earliest face wins a tie. An empty family never matches, so the choice then falls to the
    // first face in the requested style, and otherwise to face 0.
    for (size_t index = 0; index < file->faces.size(); ++index) {
        const LoadedFile::FaceInfo& info = file->faces[index];
        const bool sameFamily = !family.empty() && EqualsIgnoringCase(info.family, family);
        const int score = (sameFamily ? 2 : 0) + (info.style == style ? 1 : 0);
        if (score > bestScore) {
            bestScore = score;
            chosen = index;
        }
    }
    FT_Face face = NewMemoryFace(file->bytes, static_cast<FT_Long>(chosen));
    if (face == nullptr) return nullptr;
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    auto* owner = new FaceOwner{face, file};
    // If attaching the owner fails, nothing would free it or the FreeType face, so all three are
    // released here.
    if (cairo_font_face_set_user_data(cairoFace, &kFaceOwnerKey, owner, ReleaseFaceOwner) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        DoneFace(face);
        delete owner;
        return nullptr;
    }
    // The requested style bits the chosen face lacks are synthesized. Example: asking for style 3
    // from a bold face leaves italic missing, so an oblique slant is added.
    const int missing = style & ~file->faces[chosen].style;
    unsigned int synthesize = 0;
    if ((missing & kFontBold) != 0) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if ((missing & kFontItalic) != 0) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    cairo_ft_font_face_set_synthesize(cairoFace, synthesize);
    return cairoFace;
}

cairo_font_face_t* FontLibrary::FileFace(const std::string& fontFile, const std::string& family, int style,
                                         const ArchiveSelection& archive) {
    std::lock_guard lock(mutex_);
    const FaceKey key{fontFile, family, style};
    // Failures are not cached, so a missing font is looked up again on the next call.
    if (auto known = faces_.find(key); known != faces_.end()) return known->second;
    const std::shared_ptr<LoadedFile> file = LoadFile(fontFile, archive);
    if (!file) return nullptr;
    cairo_font_face_t* face = OpenFace(file, family, style);
    if (face != nullptr) faces_[key] = face;
    return face;
}

cairo_font_face_t* FontLibrary::SystemFace(const std::string& family, int style) {
    std::lock_guard lock(mutex_);
    // An empty file name keeps system faces apart from faces loaded from files.
    const FaceKey key{std::string(), family, style};
    if (auto known = faces_.find(key); known != faces_.end()) return known->second;
    cairo_font_face_t* face = cairo_toy_font_face_create(
        family.c_str(), (style & kFontItalic) != 0 ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (style & kFontBold) != 0 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    faces_[key] = face;
    return face;
}

}  // namespace tavn
