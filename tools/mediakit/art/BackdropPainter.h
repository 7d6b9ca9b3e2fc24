// The pictures of the night camp backdrop: the starry sky with its moon ("Sky-Back.jpg"), the four
// hill ranges ("Mount-1.png" farthest to "Mount-4.png" nearest), and the textures of the camp's
// own pieces: ground, tent canvas, totem, stone and wood.
#pragma once

#include "art/Picture.h"

#include <memory>

namespace wyndale::mediakit {

class BackdropPainter {
public:
    static constexpr const char* kSky = "Sky-Back.jpg";
    static constexpr const char* kGround = "Ground.jpg";
    static constexpr const char* kTent = "Tent.png";
    static constexpr const char* kTotem = "Totem.png";
    static constexpr const char* kStone = "Stone.png";
    static constexpr const char* kWood = "Wood.png";

    static std::unique_ptr<Picture> Sky();
    // Range 1 (farthest) to 4 (nearest), named "Mount-%d.png".
    static std::unique_ptr<Picture> Hills(int range);
    static std::unique_ptr<Picture> Ground();  // repeats seamlessly both ways
    static std::unique_ptr<Picture> Tent();
    static std::unique_ptr<Picture> Totem();
    static std::unique_ptr<Picture> Stone();
    static std::unique_ptr<Picture> Wood();
};

}  // namespace wyndale::mediakit
