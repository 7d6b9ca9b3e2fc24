/*
 * Decides from a file name what kind of item a table entry makes and builds that item's object.
 * Names ending in a reserved mark (.image, .model, .video, .text2d) give an object of that kind
 * with nothing loaded, for code to fill. Names ending in .audio, .rectangle3d and .bitmaptext2d
 * are rewritten into the file or texture names that are actually loaded. A failed load gives an
 * empty MediaObject rather than an error, and ItemKind and OnDeviceThread let the library choose
 * which thread calls Make.
 */
#include "media/MediaObjectMaker.h"

#include "archive/MediaFileKind.h"
#include "render/CAudio.h"
#include "render/CImage2D.h"
#include "render/CSound.h"
#include "render/CText2D.h"
#include "render/CVideo.h"
#include "render/FontLibrary.h"
#include "scene/CNode3D.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

namespace tavn {

namespace {

constexpr std::string_view kEmptyImage = ".image";       // an image to be drawn into by code
constexpr std::string_view kEmptyModel = ".model";       // a node to be filled by code
constexpr std::string_view kRectangleMark = ".rectangle3d";
constexpr std::string_view kAnySound = ".audio";         // tried as ".wav", then as ".mp3"
constexpr std::array<std::string_view, 2> kSoundTries = {".wav", ".mp3"};
constexpr std::string_view kEmptyVideo = ".video";       // a video to be opened by code
constexpr std::string_view kBitmapFont = ".bitmaptext2d";  // "picture::characters.bitmaptext2d"
constexpr std::string_view kEmptyText = ".text2d";       // a text item without a font
constexpr std::string_view kFontSeparator = "::";
constexpr bool kVideoInMemory = true;                    // videos are read whole when opened

const ArchiveSelection kNoArchive;

// Assumes text ends with the ending, which callers check first: theme.audio with .audio gives
// theme.
std::string WithoutEnding(const std::string& text, std::string_view ending) {
    return text.substr(0, text.size() - ending.size());
}

// The type recorded is exactly T, so a later lookup must ask for that same class.
template <class T>
MediaObject Owned(std::unique_ptr<T> object) {
    return MediaObject(std::move(object));
}

}  // namespace

// Placeholders and files of unknown kind become MediaKind::None, for which Make returns an empty
// object.
MediaKind MediaObjectMaker::ItemKind(const std::string& file) {
    switch (KindOfFileName(file)) {
        case MediaFileKind::Picture: return MediaKind::Image;
        case MediaFileKind::Model: return MediaKind::Model;
        case MediaFileKind::Rectangle: return MediaKind::Rectangle;
        case MediaFileKind::Sound: return MediaKind::Sound;
        case MediaFileKind::Video: return MediaKind::Video;
        case MediaFileKind::Font: return MediaKind::Text;
        case MediaFileKind::Placeholder:
        case MediaFileKind::Other: break;
    }
    return MediaKind::None;
}

// These kinds create their objects through the video device, so the loader thread leaves them to
// the main thread.
bool MediaObjectMaker::OnDeviceThread(MediaKind kind) {
    return kind == MediaKind::Image || kind == MediaKind::Model || kind == MediaKind::Rectangle || kind == MediaKind::Text;
}

MediaObject MediaObjectMaker::Make(MediaKind kind, const std::string& file) const {
    switch (kind) {
        case MediaKind::Image: return MakeImage(file);
        case MediaKind::Model: return MakeModel(file);
        case MediaKind::Rectangle: return MakeRectangle(file);
        case MediaKind::Sound: return MakeSound(file);
        case MediaKind::Video: return MakeVideo(file);
        case MediaKind::Text: return MakeText(file);
        default: return {};
    }
}

MediaObject MediaObjectMaker::MakeImage(const std::string& file) const {
    auto image = std::make_unique<CImage2D>(devices_.images);
    // A .image name skips loading and gives a blank image; blank and loaded images alike are
    // hidden until shown.
    if (!EndsWithIgnoringCase(file, kEmptyImage) && !image->Load(file.c_str())) return {};
    image->visible = false;
    return Owned(std::move(image));
}

MediaObject MediaObjectMaker::MakeModel(const std::string& file) const {
    auto node = std::make_unique<CNode3D>(devices_.images);
    // A .model node is returned before the hide step, so it keeps the visibility it was
    // constructed with.
    if (EndsWithIgnoringCase(file, kEmptyModel)) return Owned(std::move(node));
    if (!node->LoadModel(file)) return {};
    node->SetVisible(false);
    return Owned(std::move(node));
}

MediaObject MediaObjectMaker::MakeRectangle(const std::string& file) const {
    std::string texture = file;
    // The whole name is lower-cased and cut at the last mark, so Sky/Cloud.Rectangle3D gives the
    // texture name sky/cloud; a name without the mark is used whole, lower-cased.
    std::ranges::transform(texture, texture.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t mark = texture.rfind(kRectangleMark);
    if (mark != std::string::npos) texture.resize(mark);
    auto node = std::make_unique<CNode3D>(devices_.images);
    RectangleRecord record;
    record.textureName = texture.c_str();
    if (!node->CreateRectangle(record)) return {};
    node->SetVisible(false);
    return Owned(std::move(node));
}

MediaObject MediaObjectMaker::MakeSound(const std::string& file) const {
    // Without an audio device no sound is made.
    if (devices_.audio == nullptr) return {};
    auto sound = std::make_unique<CSound>(*devices_.audio);
    if (!EndsWithIgnoringCase(file, kAnySound)) {
        return sound->Load(file, Archive().password) ? Owned(std::move(sound)) : MediaObject{};
    }
    // The same sound object is tried with each ending: music/theme.audio tries music/theme.wav,
    // then music/theme.mp3, and gives none when neither loads.
    const std::string stem = WithoutEnding(file, kAnySound);
    for (const std::string_view ending : kSoundTries) {
        if (sound->Load(stem + std::string(ending), Archive().password)) return Owned(std::move(sound));
    }
    return {};
}

MediaObject MediaObjectMaker::MakeVideo(const std::string& file) const {
    auto video = std::make_unique<CVideo>(Archive());
    // A .video name gives a video that is not yet opened.
    if (!EndsWithIgnoringCase(file, kEmptyVideo) && !video->Open(file, kVideoInMemory)) return {};
    return Owned(std::move(video));
}

MediaObject MediaObjectMaker::MakeText(const std::string& file) const {
    if (devices_.fonts == nullptr) return {};
    // The text item is told whether the device anti-aliases.
    const bool deviceAntiAliases = devices_.images.device != nullptr && devices_.images.device->AntiAliasInEffect();
    auto text = std::make_unique<CText2D>(devices_.images, *devices_.fonts, deviceAntiAliases);
    if (EndsWithIgnoringCase(file, kBitmapFont)) {
        // The part before the last :: is the picture and the rest is the characters:
        // font.png::ABC.bitmaptext2d loads font.png with the characters ABC. A name without ::
        // makes nothing.
        const std::string face = WithoutEnding(file, kBitmapFont);
        const size_t separator = face.rfind(kFontSeparator);
        if (separator == std::string::npos) return {};
        const std::string picture = face.substr(0, separator);
        const std::string characters = face.substr(separator + kFontSeparator.size());
        if (!text->LoadBitmapFont(picture.c_str(), Archive().password.c_str(), characters.c_str())) return {};
        return Owned(std::move(text));
    }
    // Any other name is taken as a TrueType font file at kFontSize, while a .text2d name gives a
    // text item with no font.
    if (!EndsWithIgnoringCase(file, kEmptyText)) text->SetTrueTypeFont(file.c_str(), kFontSize);
    return Owned(std::move(text));
}

// Falls back to a default selection when the image devices carry no archive.
const ArchiveSelection& MediaObjectMaker::Archive() const {
    return devices_.images.archive != nullptr ? *devices_.images.archive : kNoArchive;
}

}  // namespace tavn
