// One item of the media library: a copy made from one media table entry, or a placeholder that
// code fills with an object of its own. Found by its name and copy index; item groups refer to it.
#pragma once

#include "media/MediaObject.h"

#include <cstdint>
#include <string>

namespace tavn {

class CImage2D;
class CNode3D;
class CSound;
class CText2D;
class CVideo;

// What an item holds.
enum class MediaKind : int32_t {
    Image = 0,         // a 2D image item
    Model = 1,         // a scene node of a mesh
    Rectangle = 2,     // a camera-facing rectangle node
    Sound = 3,         // a sound
    Video = 4,         // a video
    Text = 5,          // a font or 2D text item
    EngineObject = 6,  // another engine object registered by code
    PlainObject = 7,   // a plain object registered by code
    MemoryBlock = 8,   // a block of bytes registered by code
    None = 9,          // nothing: a placeholder or a file of no known kind
};

class MediaItem {
public:
    MediaItem(std::string name, std::string file, MediaKind kind, int copies, MediaObject object);
    MediaItem(const MediaItem&) = delete;
    MediaItem& operator=(const MediaItem&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& File() const { return file_; }
    MediaKind Kind() const { return kind_; }
    int Copies() const { return copies_; }  // the entry's copy count
    bool HasObject() const { return !object_.Empty(); }
    void* Object() const { return object_.Get(); }
    // The object when it is a T, otherwise none.
    template <class T>
    T* As() const {
        return object_.As<T>();
    }
    CImage2D* Image() const;  // the object when it is a 2D image, otherwise none
    CNode3D* Node() const;    // a model or rectangle node
    CSound* Sound() const;
    CVideo* Video() const;
    CText2D* Text() const;

    // Releases the object held and takes this one; MediaKind::None keeps the item's kind.
    void Set(MediaObject object, MediaKind kind);
    void Free() { object_.Reset(); }  // releases the object

private:
    std::string name_;      // the entry's name
    std::string file_;      // the entry's file; empty for none
    MediaKind kind_;        // what the object is
    int copies_;            // the entry's copy count
    MediaObject object_;    // the object, or none
};

}  // namespace tavn
