// File kinds by extension: every kind, letter case, extensions that begin with a listed one, and
// font names with a face.
#include "archive/MediaFileKind.h"

#include <gtest/gtest.h>

namespace tavn {
namespace {

// The kind comes from the ending after the last dot, in any letter case. An ending that begins
// with a listed one, such as jpgx or xfile, or a ttf followed by "::face", takes that kind. A name
// with no dot is a Placeholder.
TEST(MediaFileKindTest, ExtensionsChooseTheKind) {
    struct Case {
        const char* name;
        MediaFileKind kind;
    };
    // In "archive.v2/readme" the dot sits in a folder name, yet it still gives an ending, so the
    // kind is Other rather than Placeholder.
    for (const Case& named : {
             Case{"Card-1.png", MediaFileKind::Picture}, Case{"rules.TGA", MediaFileKind::Picture},
             Case{"Sky-Back.jpgx", MediaFileKind::Picture}, Case{"data.fsp::loading.jpg", MediaFileKind::Picture},
             Case{"Background.3DS", MediaFileKind::Model}, Case{"Wyndale.X", MediaFileKind::Model},
             Case{"thing.xfile", MediaFileKind::Model}, Case{"empty.model", MediaFileKind::Model},
             Case{"panel.rectangle3d", MediaFileKind::Rectangle}, Case{"CASHREG.WAV", MediaFileKind::Sound},
             Case{"tune.audio", MediaFileKind::Sound}, Case{"intro.mpeg", MediaFileKind::Video},
             Case{"clip.avi", MediaFileKind::Video}, Case{"RUSTLER_.TTF", MediaFileKind::Font},
             Case{"Trading Post NF.ttf::Trading Post NF", MediaFileKind::Font}, Case{"digits.bitmaptext2d", MediaFileKind::Font},
             Case{"Deck-1Remaining.txt", MediaFileKind::Other}, Case{"noextension", MediaFileKind::Placeholder},
             Case{"", MediaFileKind::Placeholder}, Case{"archive.v2/readme", MediaFileKind::Other}}) {
        SCOPED_TRACE(named.name);
        EXPECT_EQ(KindOfFileName(named.name), named.kind);
    }
}

}  // namespace
}  // namespace tavn
