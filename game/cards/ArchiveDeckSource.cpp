#include "game/cards/ArchiveDeckSource.h"

#include "media/ArchiveMember.h"

namespace wyndale {

ArchiveDeckSource::ArchiveDeckSource(std::string archivePath, std::string password)
    : archivePath_(std::move(archivePath)), password_(std::move(password)) {}

std::optional<std::string> ArchiveDeckSource::DeckFileText(int deckNumber) {
    if (deckNumber < 1 || deckNumber > kDeckFiles) return std::nullopt;
    std::optional<std::string>& text = texts_[deckNumber - 1];
    if (!text) {
        const tavn::ExtractedMember member = tavn::ExtractArchiveMember(archivePath_, DeckFileName(deckNumber), password_);
        if (!member.Found()) return std::nullopt;
        text.emplace(member.bytes.begin(), member.bytes.end());
    }
    return text;
}

}  // namespace wyndale
