/*
 * Draws every picture and builds every model of the data archive, and writes each one into the
 * staging folder through one StageWriter. The writer prints each file that fails and carries on.
 * The six Make steps share that writer, and MakeArtwork returns false if any file in any step
 * failed, but only after all of them have been tried.
 */
#include "art/Artwork.h"

#include "art/BackdropPainter.h"
#include "art/CardPainter.h"
#include "art/DrumPainter.h"
#include "art/EffectPainter.h"
#include "art/JpegWriter.h"
#include "art/ScreenPainter.h"
#include "art/TicketPackPainter.h"
#include "models/BackdropModel.h"
#include "models/PropModels.h"
#include "models/ThreeDsWriter.h"
#include "models/XWriter.h"
#include "sys/FileIo.h"

#include <cstdio>
#include <memory>
#include <string>

namespace wyndale::mediakit {
namespace {

constexpr int kSkyQuality = 92;      // JPEG quality of the sky: the stars are single pixels
constexpr int kPictureQuality = 88;  // JPEG quality of the other photographs
// The menu drums' radii are the heights of their centres, so that each stands on the ground.
constexpr float kPlayDrumRadius = 3.157f;
constexpr float kInfoDrumRadius = 2.514f;
constexpr float kMenuDrumRadius = 2.778f;

// Writes the folder's files one by one and remembers whether every one was written.
class StageWriter {
public:
    explicit StageWriter(const std::filesystem::path& stage) : stage_(stage) {}

    // Every writer method reports through Check, so one failed file does not stop the rest from
    // being written.
    void Png(const std::string& name, const std::unique_ptr<Picture>& picture) { Check(picture->WritePng(Path(name)), name); }
    void Tga(const std::string& name, const std::unique_ptr<Picture>& picture) { Check(picture->WriteTga(Path(name)), name); }
    // One JpegWriter is kept in the object and reused for every photograph.
    void Jpeg(const std::string& name, const std::unique_ptr<Picture>& picture, int quality) {
        Check(jpeg_.Write(*picture, quality, Path(name)), name);
    }
    void Text(const std::string& name, const std::string& text) { Check(tavn::sys::WriteFileAtomically(Path(name), std::string_view(text)), name); }
    void ThreeDs(const std::string& name, const Mesh& mesh) { Check(ThreeDsWriter::WriteFile(mesh, Path(name)), name); }
    void X(const std::string& name, const Mesh& mesh) { Check(XWriter::WriteFile(mesh, Path(name)), name); }

    bool AllWritten() const { return ok_; }

private:
    std::string Path(const std::string& name) const { return (stage_ / name).string(); }
    // ok_ only ever goes from true to false, so AllWritten covers every file written since
    // construction.
    void Check(bool written, const std::string& name) {
        if (!written) std::fprintf(stderr, "wyndale-mediakit: cannot write %s\n", Path(name).c_str());
        ok_ = ok_ && written;
    }

    std::filesystem::path stage_;  // the folder written into
    JpegWriter jpeg_;              // encodes the photographs
    bool ok_ = true;               // every file so far was written
};

void MakeCards(StageWriter& out) {
    // One face for each value from 0 to kValues - 1, then the single card back.
    for (int value = 0; value < CardPainter::kValues; ++value) out.Png(CardPainter::FaceName(value), CardPainter::Face(value));
    out.Png(CardPainter::BackName(), CardPainter::Back());
}

void MakeBackdrop(StageWriter& out) {
    out.Jpeg(BackdropPainter::kSky, BackdropPainter::Sky(), kSkyQuality);
    // Four hill ranges, written as Mount-1.png to Mount-4.png.
    for (int range = 1; range <= 4; ++range) out.Png("Mount-" + std::to_string(range) + ".png", BackdropPainter::Hills(range));
    out.Jpeg(BackdropPainter::kGround, BackdropPainter::Ground(), kPictureQuality);
    out.Png(BackdropPainter::kTent, BackdropPainter::Tent());
    out.Png(BackdropPainter::kTotem, BackdropPainter::Totem());
    out.Png(BackdropPainter::kStone, BackdropPainter::Stone());
    out.Png(BackdropPainter::kWood, BackdropPainter::Wood());
}

void MakeDrums(StageWriter& out) {
    out.Png(DrumPainter::kPlay, DrumPainter::Head("PLAY", "\u00a31"));
    out.Png(DrumPainter::kPlayFiftyPence, DrumPainter::Head("PLAY", "50p"));
    out.Png(DrumPainter::kInfo, DrumPainter::Head("INFO", ""));
    out.Png(DrumPainter::kMenu, DrumPainter::Head("MENU", ""));
    out.Png(DrumPainter::kHide, DrumPainter::Hide());
    out.Png(DrumPainter::kShell, DrumPainter::Shell());
}

void MakeEffects(StageWriter& out) {
    out.Png("fire.png", EffectPainter::Flame(false));
    out.Png("fire_yellow.png", EffectPainter::Flame(true));
    out.Png("smoke.png", EffectPainter::Smoke());
    // Each star colour in kStars is written under its own file name.
    for (const StarColour& star : EffectPainter::kStars) out.Png(star.name, EffectPainter::Star(star));
}

void MakeScreens(StageWriter& out) {
    // The loading screen is a lossy JPEG, while the rules screen and the ticket pack picture are
    // written as TGA.
    out.Jpeg("loading.jpg", ScreenPainter::Loading(), kPictureQuality);
    out.Tga("rules.tga", ScreenPainter::Rules());
    out.Tga(TicketPackPainter::kPicture, TicketPackPainter::PackPicture());
    out.Text(TicketPackPainter::kPackFile, TicketPackPainter::PackText());
}

void MakeModels(StageWriter& out) {
    // The backdrop mesh is built once and written in both 3DS and X form, so the two files hold
    // the same geometry.
    const Mesh backdrop = BackdropModel::Build();
    out.ThreeDs("Background.3DS", backdrop);
    out.X("Wyndale.X", backdrop);
    out.ThreeDs("card-1.3ds", PropModels::Card());
    out.ThreeDs("tomahawk.3DS", PropModels::Tomahawk());
    out.ThreeDs("Drum-Hiscore.3DS", PropModels::KeyDrum());
    // Each menu drum model gets the radius above and the same name that MakeDrums gave its head
    // picture, which ties the models to those pictures.
    out.ThreeDs("play-button.3DS", PropModels::MenuDrum(kPlayDrumRadius, DrumPainter::kPlay));
    out.ThreeDs("info-button.3DS", PropModels::MenuDrum(kInfoDrumRadius, DrumPainter::kInfo));
    out.ThreeDs("menu-button.3DS", PropModels::MenuDrum(kMenuDrumRadius, DrumPainter::kMenu));
}

}  // namespace

// The steps run in a fixed order, none is skipped after a failure, and the result is known only at
// the end.
bool MakeArtwork(const std::filesystem::path& dataStage) {
    StageWriter out(dataStage);
    MakeCards(out);
    MakeBackdrop(out);
    MakeDrums(out);
    MakeEffects(out);
    MakeScreens(out);
    MakeModels(out);
    return out.AllWritten();
}

}  // namespace wyndale::mediakit
