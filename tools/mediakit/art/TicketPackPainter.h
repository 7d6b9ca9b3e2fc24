// The golden ticket artwork as one texture pack: the pack picture "TexPack.tga" holding the menu
// panel with three ticket slots, the token shown above the middle tower during a game, and the
// three tickets, and the pack file "TexPack.tid" with one line per member (picture, rectangle,
// the rectangle as fractions of the picture, rotated flag).
#pragma once

#include "art/Picture.h"

#include <memory>
#include <string>

namespace wyndale::mediakit {

struct PackMember {
    const char* name;  // the member name after ">>"
    int left, top, right, bottom;  // its rectangle in the pack picture, pixels
};

class TicketPackPainter {
public:
    static constexpr const char* kPackFile = "TexPack.tid";
    static constexpr const char* kPicture = "TexPack.tga";
    static constexpr int kWidth = 512;  // pack picture size, pixels
    static constexpr int kHeight = 256;
    static constexpr PackMember kMembers[5] = {
        {"BBT_Menuscreen.TGA", 0, 0, 256, 112},
        {"plain token for in game.tga", 256, 0, 448, 192},
        {"Token_1.tga", 0, 128, 64, 192},
        {"Token_2.tga", 64, 128, 128, 192},
        {"Token_3.tga", 128, 128, 192, 192},
    };

    static std::unique_ptr<Picture> PackPicture();  // the pack picture with every member drawn in its rectangle
    static std::string PackText();                   // the pack file's text
};

}  // namespace wyndale::mediakit
