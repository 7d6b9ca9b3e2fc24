// The scene's items by name: the media library alone gives the item it found last when a name is
// missing, so every screen asks here, where an item of another name is none.
#pragma once

#include "media/CMediaLibrary.h"

namespace wyndale {

// The index-th item of exactly that name when it holds a T; otherwise none.
template <class T>
T* FindNamed(tavn::CMediaLibrary& media, const char* name, int index = 0) {
    tavn::MediaItem* item = media.FindItem(name, index);
    return item != nullptr && item->Name() == name ? item->As<T>() : nullptr;
}

}  // namespace wyndale
