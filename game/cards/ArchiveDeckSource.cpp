/*
 * Hands out deck files from the archive. Each numbered member is extracted on its first request,
 * and the parsed file is then kept for the source's lifetime.
 */
#include "game/cards/ArchiveDeckSource.h"

#include "archive/ArchiveMember.h"

namespace wyndale {

ArchiveDeckSource::ArchiveDeckSource(std::string archivePath, std::string password)
    : archivePath_(std::move(archivePath)), password_(std::move(password)) {}

const DeckFile* ArchiveDeckSource::Deck(int deckNumber) {
    if (deckNumber < 1 || deckNumber > kDeckFiles) return nullptr;
    std::optional<DeckFile>& file = files_[deckNumber - 1];
    if (!file) {
        const tavn::ExtractedMember member = tavn::ExtractArchiveMember(archivePath_, DeckFileName(deckNumber), password_);
        // A missing member is not kept, so a later call for the same number tries the archive
        // again.
        if (!member.Found()) return nullptr;
        file.emplace(std::string(member.bytes.begin(), member.bytes.end()));
    }
    return &*file;
}

}  // namespace wyndale
