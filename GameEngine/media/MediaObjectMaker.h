// Makes the object of one media item from its file: pictures, scene nodes of meshes, camera-facing
// rectangles, sounds, videos and text renderers, each by the rules of its kind. A file that does
// not load gives no object; nothing is reported here (the loaders report in their own words).
//
// Pictures, nodes and text renderers live on the video device and must be made on the thread that
// owns it; sounds and videos may be made on any thread.
#pragma once

#include "media/MediaItem.h"
#include "render/ImageContext.h"

#include <string>

namespace tavn {

class CAudio;
class FontLibrary;

// What the library's objects are made with.
struct MediaDevices {
    ImageContext images;          // device, scaling, display layers, picture loader, archive
    FontLibrary* fonts = nullptr;  // the TrueType fonts in use
    CAudio* audio = nullptr;       // the audio device sounds play on
};

class MediaObjectMaker {
public:
    static constexpr int kFontSize = 32;  // pixel size of a font file loaded as an item

    explicit MediaObjectMaker(const MediaDevices& devices) : devices_(devices) {}

    // The kind of item a file makes: its file kind, or MediaKind::None for placeholders and
    // files of no known kind.
    static MediaKind ItemKind(const std::string& file);
    // True for kinds whose objects live on the video device.
    static bool OnDeviceThread(MediaKind kind);
    // The object for the file, or an empty one when it does not load.
    MediaObject Make(MediaKind kind, const std::string& file) const;

private:
    MediaObject MakeImage(const std::string& file) const;
    MediaObject MakeModel(const std::string& file) const;
    MediaObject MakeRectangle(const std::string& file) const;
    MediaObject MakeSound(const std::string& file) const;
    MediaObject MakeVideo(const std::string& file) const;
    MediaObject MakeText(const std::string& file) const;
    const ArchiveSelection& Archive() const;

    MediaDevices devices_;  // what the objects are made with
};

}  // namespace tavn
