// The particle pictures of the effects: fire flames (orange and yellow), smoke, and the five
// coloured stars of the star bursts. Each is light on black with alpha following the light, so
// it looks the same blended by alpha or added.
#pragma once

#include "art/Picture.h"

#include <memory>
#include <string>

namespace wyndale::mediakit {

struct StarColour {
    const char* name;  // the file name
    double red, green, blue;
};

class EffectPainter {
public:
    static constexpr StarColour kStars[5] = {
        {"star_red.png", 1.0, 0.25, 0.2},   {"star_green.png", 0.3, 1.0, 0.35}, {"star_purple.png", 0.75, 0.35, 1.0},
        {"star_blue.png", 0.3, 0.55, 1.0}, {"star_yellow.png", 1.0, 0.9, 0.25},
    };

    // A flame: "fire.png" when not yellow, "fire_yellow.png" when yellow.
    static std::unique_ptr<Picture> Flame(bool yellow);
    static std::unique_ptr<Picture> Smoke();
    static std::unique_ptr<Picture> Star(const StarColour& colour);
};

}  // namespace wyndale::mediakit
