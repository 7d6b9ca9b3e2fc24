/*
 * Classifies a name by font marks anywhere in it, and failing that by its last extension against a
 * table tried in order, where the first match wins.
 */
#include "archive/MediaFileKind.h"

#include "text/TextUtilities.h"

#include <array>
#include <utility>

namespace tavn {

namespace {

struct KindExtensions {
    MediaFileKind kind;
    std::array<std::string_view, 9> extensions;  // unused places empty
};

// In the order they are tried.
constexpr std::array<KindExtensions, 6> kExtensions = {{
    {MediaFileKind::Picture, {".image", ".jpg", ".tga", ".png", ".tiff", ".tif", ".gif", ".emf", ".bmp"}},
    {MediaFileKind::Model, {".model", ".3ds", ".mesh", ".x", ".obj", ".md2", ".bsp"}},
    {MediaFileKind::Rectangle, {".rectangle3d"}},
    {MediaFileKind::Sound, {".audio", ".wav", ".mp3"}},
    {MediaFileKind::Video, {".video", ".m1v", ".m2v", ".mpg", ".mpeg", ".avi"}},
    {MediaFileKind::Font, {".ttf", ".bitmaptext2d"}},
}};

constexpr std::array<std::string_view, 2> kFontFileMarks = {".ttf::", ".TTF::"};

}  // namespace

MediaFileKind KindOfFileName(std::string_view name) {
    // The marks are checked before the extension, so "a.TTF::b.png" is a font even though it ends
    // in a picture extension.
    for (const std::string_view mark : kFontFileMarks) {
        if (name.find(mark) != std::string_view::npos) return MediaFileKind::Font;
    }
    // The extension starts at the last dot, so "pack.fsp::tree.x" yields ".x"; an empty name has
    // no dot and is a placeholder.
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return MediaFileKind::Placeholder;
    const std::string_view extension = name.substr(dot);
    for (const KindExtensions& listed : kExtensions) {
        for (const std::string_view candidate : listed.extensions) {
            // Empty places are skipped, so unused table slots never decide the kind.
            if (!candidate.empty() && StartsWithIgnoringCase(extension, candidate)) return listed.kind;
        }
    }
    return MediaFileKind::Other;
}

}  // namespace tavn
