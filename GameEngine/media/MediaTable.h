// The media table a game hands to the media library: named entries, each naming a file (or none,
// for a placeholder the game fills later), how many copies of it to make and the item groups the
// copies join. A table may end early with an entry whose name is empty.
#pragma once

#include <array>

namespace tavn {

struct MediaEntry {
    static constexpr int kMaxGroups = 8;

    const char* name = nullptr;                   // lookup name; several entries may share it
    const char* file = nullptr;                   // what to load, or none for a placeholder
    int copies = 1;                               // items to make; below 1 counts as 1
    std::array<const char*, kMaxGroups> groups{};  // groups every copy joins; the first empty one ends them
};

}  // namespace tavn
