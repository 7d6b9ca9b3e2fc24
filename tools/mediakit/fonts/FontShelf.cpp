// A Clarendon-style slab serif for the score and menu font, a condensed 1920s face for the
// labels, and a tall poster face for the high scores and the large overlay words.
#include "fonts/FontShelf.h"

#include "sys/FileIo.h"

#include <cstdio>

namespace wyndale::mediakit {

namespace {

constexpr const char* kCopyrightFolder = "/usr/share/doc/";  // Debian's per-package copyright files

}  // namespace

const std::vector<ShelvedFont>& FontShelf::Fonts() {
    static const std::vector<ShelvedFont> fonts = {
        {"Trading Post NF.ttf", "/usr/share/fonts/truetype/adf/RomandeADFStd-DemiBold.otf", "fonts-adf-romande"},
        {"edmunds.ttf", "/usr/share/fonts/opentype/yanone-kaffeesatz/YanoneKaffeesatz-Bold.otf",
         "fonts-yanone-kaffeesatz"},
        {"RUSTLER_.TTF", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf", "fonts-bebas-neue"},
    };
    return fonts;
}

bool FontShelf::Stock(const MediaStage& stage) {
    std::string licences;
    for (const ShelvedFont& font : Fonts()) {
        const auto bytes = tavn::sys::ReadFileBytes(font.source);
        if (!bytes || bytes->empty()) {
            std::fprintf(stderr, "wyndale-mediakit: %s is missing; install the Debian package %s\n", font.source.c_str(),
                         font.package.c_str());
            return false;
        }
        if (!stage.Write(font.member, *bytes)) return false;
        const auto copyright = tavn::sys::ReadFileBytes(kCopyrightFolder + font.package + "/copyright");
        licences += "\"" + font.member + "\" is " + font.source + " of the Debian package " + font.package + ".\n\n";
        if (copyright) licences.append(copyright->begin(), copyright->end());
        licences += "\n\n";
    }
    return stage.Write(kLicenceMember, licences);
}

}  // namespace wyndale::mediakit
