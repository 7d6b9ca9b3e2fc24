// One member line of a texture pack: the member's rectangle inside a pack picture, whether it is
// stored turned by a quarter, and the names it came from.
#pragma once

#include <string>

namespace tavn {

struct TexturePackEntry {
    int left = 0;          // the member's rectangle inside the pack picture, pixels
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool rotated = false;  // stored turned by a quarter
    std::string packPath;  // the pack file name (before ">>")
    std::string member;    // the member name (after ">>")
    std::string picture;   // the pack picture to load ("archive::file" when the pack came from one)
};

}  // namespace tavn
