// The archive members the game asks for, as the kit's tests expect them: the sounds its media
// table names in "Sounds.fsp", the deck files of "data5.fsp" and the font files its text items use.
#pragma once

#include <set>
#include <string>

namespace wyndale::mediakit::test {

std::set<std::string> GameSoundMembers();  // from the game's media table
std::set<std::string> GameDeckMembers();   // "Deck-1Remaining.txt" to "Deck-19Remaining.txt"
std::set<std::string> GameFontMembers();   // the font files of the game's fonts

}  // namespace wyndale::mediakit::test
