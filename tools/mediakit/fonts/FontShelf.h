// The game's three TrueType/OpenType fonts, taken unchanged from free font packages of Debian:
// each is stored under the member name the game asks for. The game's face names are not in these
// files; the text renderer then takes the file's first face, so the fonts keep their own names,
// as their licences ask of copies. The packages' copyright texts go beside them.
#pragma once

#include "MediaStage.h"

#include <string>
#include <vector>

namespace wyndale::mediakit {

struct ShelvedFont {
    std::string member;   // name in the archive, as the game asks for it
    std::string source;   // the font file the Debian package installs
    std::string package;  // the Debian package
};

class FontShelf {
public:
    static constexpr const char* kLicenceMember = "FontLicences.txt";  // the copyright texts

    // The fonts, one per member name the game uses.
    static const std::vector<ShelvedFont>& Fonts();

    // Copies every font and the licence texts into the stage; false (with a message naming the
    // package to install) when a font file is missing.
    static bool Stock(const MediaStage& stage);
};

}  // namespace wyndale::mediakit
