// Sound members are read from the game's own media table; deck and font names are the game's texts.
#include "GameMembers.h"

#include "game/GameMediaTable.h"

#include <cstdio>

namespace wyndale::mediakit::test {

std::set<std::string> GameSoundMembers() {
    const std::string prefix = "Sounds.fsp::";
    std::set<std::string> names;
    for (const tavn::MediaEntry& entry : wyndale::GameMediaTable()) {
        const std::string file = entry.file != nullptr ? entry.file : "";
        if (file.rfind(prefix, 0) == 0) names.insert(file.substr(prefix.size()));
    }
    return names;
}

std::set<std::string> GameDeckMembers() {
    std::set<std::string> names;
    for (int number = 1; number <= 19; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "Deck-%dRemaining.txt", number);
        names.insert(name);
    }
    return names;
}

std::set<std::string> GameFontMembers() { return {"Trading Post NF.ttf", "edmunds.ttf", "RUSTLER_.TTF"}; }

}  // namespace wyndale::mediakit::test
