// What kind of media a file name names, by its extension: the media library picks the item it
// makes by it, and a rectangle takes a picture name by it. Each listed extension is compared over
// its own length without regard to case, so an extension that merely begins with a listed one
// counts as it (".xfile" is a model, ".jpgx" a picture).
#pragma once

#include <string_view>

namespace tavn {

enum class MediaFileKind {
    Placeholder = -1,  // no name, or no "." in it; treated like Other
    Picture = 0,       // ".image", ".jpg", ".tga", ".png", ".tiff", ".tif", ".gif", ".emf", ".bmp"
    Model = 1,         // ".model", ".3ds", ".mesh", ".x", ".obj", ".md2", ".bsp"
    Rectangle = 2,     // ".rectangle3d"
    Sound = 3,         // ".audio", ".wav", ".mp3"
    Video = 4,         // ".video", ".m1v", ".m2v", ".mpg", ".mpeg", ".avi"
    Font = 5,          // ".ttf", ".bitmaptext2d", or ".ttf::" / ".TTF::" anywhere in the name
    Other = 9,         // anything else
};

MediaFileKind KindOfFileName(std::string_view name);

}  // namespace tavn
