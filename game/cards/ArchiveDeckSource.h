// The deck files as members of the deck archive "data5.fsp", read with the media password. Each
// file is read once and kept: the files do not change while the program runs.
#pragma once

#include "game/cards/Dealer.h"

#include <array>
#include <optional>
#include <string>

namespace wyndale {

constexpr const char* kDeckArchive = "data5.fsp";

class ArchiveDeckSource final : public DeckSource {
public:
    ArchiveDeckSource(std::string archivePath, std::string password);

    const DeckFile* Deck(int deckNumber) override;

private:
    std::string archivePath_;                                   // the deck archive on disk
    std::string password_;                                      // its members' password
    std::array<std::optional<DeckFile>, kDeckFiles> files_;  // files read so far, by number - 1
};

}  // namespace wyndale
