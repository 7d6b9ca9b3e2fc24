// The process's TrueType fonts: font files read whole (from disk or an archive member, resolved
// like every engine file name) and opened with FreeType from memory, each face handed to cairo.
// A face is looked up in its file by family name and style; when the file has no face of that
// family, the file's first face stands in for it, so a font shipped under another family name
// still prints. Text without a font file uses the system's fonts through fontconfig ("Arial" is
// matched by its metric twin when the real one is not installed). Safe to use from any thread.
#pragma once

#include "archive/ArchiveSelection.h"
#include "render/CairoTypes.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace tavn {

// Font styles: regular, bold, italic, bold italic.
constexpr int kFontRegular = 0;
constexpr int kFontBold = 1;
constexpr int kFontItalic = 2;
constexpr int kFontBoldItalic = 3;

class FontLibrary {
public:
    static constexpr uint64_t kMaxFontBytes = 64u << 20;  // larger files are not fonts

    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face of the family and style in the font file; the file's first face when the family is
    // empty or not in the file; none when the file cannot be read or is not a font. The library
    // keeps the reference.
    cairo_font_face_t* FileFace(const std::string& fontFile, const std::string& family, int style,
                                const ArchiveSelection& archive);
    // A face of the system's fonts matching the family and style. The library keeps the reference.
    cairo_font_face_t* SystemFace(const std::string& family, int style);

private:
    struct LoadedFile;
    using FaceKey = std::tuple<std::string, std::string, int>;  // file or family, family, style

    std::shared_ptr<LoadedFile> LoadFile(const std::string& fontFile, const ArchiveSelection& archive);
    cairo_font_face_t* OpenFace(const std::shared_ptr<LoadedFile>& file, const std::string& family, int style);

    std::mutex mutex_;                                           // guards everything below
    std::map<std::string, std::shared_ptr<LoadedFile>> files_;  // fonts read, by requested file name
    std::map<FaceKey, cairo_font_face_t*> faces_;                // faces handed out
};

}  // namespace tavn
