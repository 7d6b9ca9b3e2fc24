// The drum pictures: the labelled heads of the three menu drums ("DrumT.png" and
// "DrumT_50p.png" for the play drum at a price of one pound or fifty pence, and the info and
// menu heads), the plain hide of the keyboard drums, and the laced shell round every drum.
#pragma once

#include "art/Picture.h"

#include <memory>
#include <string>

namespace wyndale::mediakit {

class DrumPainter {
public:
    static constexpr const char* kPlay = "DrumT.png";
    static constexpr const char* kPlayFiftyPence = "DrumT_50p.png";
    static constexpr const char* kInfo = "DrumInfo.png";
    static constexpr const char* kMenu = "DrumMenu.png";
    static constexpr const char* kHide = "DrumSkin.png";
    static constexpr const char* kShell = "DrumSide.png";

    // A drum head with the title and, when not empty, a smaller line under it.
    static std::unique_ptr<Picture> Head(const std::string& title, const std::string& line);
    // A head without words.
    static std::unique_ptr<Picture> Hide();
    // The shell: u round the drum, v from the front rim to the back rim.
    static std::unique_ptr<Picture> Shell();
};

}  // namespace wyndale::mediakit
