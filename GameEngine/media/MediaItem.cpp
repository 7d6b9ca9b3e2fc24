/*
 * Stores one library item and hands its object out only as the exact type it was made as.
 */
#include "media/MediaItem.h"

#include "render/CImage2D.h"
#include "render/CSound.h"
#include "render/CText2D.h"
#include "render/CVideo.h"
#include "scene/CNode3D.h"

#include <utility>

namespace tavn {

MediaItem::MediaItem(std::string name, std::string file, MediaKind kind, int copies, MediaObject object)
    : name_(std::move(name)), file_(std::move(file)), kind_(kind), copies_(copies), object_(std::move(object)) {}

// Each accessor returns none when the object is of another type, because MediaObject matches only
// the exact type it recorded.
CImage2D* MediaItem::Image() const { return As<CImage2D>(); }
CNode3D* MediaItem::Node() const { return As<CNode3D>(); }
CSound* MediaItem::Sound() const { return As<CSound>(); }
CVideo* MediaItem::Video() const { return As<CVideo>(); }
CText2D* MediaItem::Text() const { return As<CText2D>(); }

// Assigning the new object releases the one held before.
void MediaItem::Set(MediaObject object, MediaKind kind) {
    object_ = std::move(object);
    if (kind != MediaKind::None) kind_ = kind;
}

}  // namespace tavn
