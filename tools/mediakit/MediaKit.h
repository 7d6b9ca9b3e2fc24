// The media kit: makes the game's fonts, graded deck files and sounds into one staging folder per
// archive, then packs "data.fsp", "data5.fsp" and "Sounds.fsp" into the run folder, encrypted with
// the archive password of the terminal configuration. The password is never printed.
#pragma once

#include "MediaStage.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace wyndale::mediakit {

struct KitOptions {
    std::filesystem::path configFile;   // config/terminal.conf
    std::filesystem::path stageFolder;  // staging folders go in here, one per archive
    std::filesystem::path runFolder;    // the archives go in here
    uint64_t seed = 1;                  // seed of the deals and of the sounds' noise
    int dealsPerFile = 200;             // deals in each of the deck files the levels use
    int rareMinimum = 2;                // deals at least in each of the other deck files
    int workers = 2;                    // deck solver threads
};

class MediaKit {
public:
    explicit MediaKit(KitOptions options);

    // Makes and packs everything; false (with a message on stderr) on the first failure.
    bool Run();

    static constexpr const char* kDataArchive = "data.fsp";      // models, pictures, fonts
    static constexpr const char* kDeckArchive = "data5.fsp";     // deck files
    static constexpr const char* kSoundArchive = "Sounds.fsp";   // sounds

private:
    bool ReadPassword();
    bool ResetStages();
    bool MakeDecks();
    bool Pack();

    KitOptions options_;     // what was asked for
    std::string password_;   // the archives' password
    MediaStage data_;        // stage of data.fsp
    MediaStage decks_;       // stage of data5.fsp
    MediaStage sounds_;      // stage of Sounds.fsp
};

}  // namespace wyndale::mediakit
