// The game's media vocabulary: every item the screens find by name (and copy index), in the order
// the media library loads them. Files named "Sounds.fsp::..." are members of the sound archive;
// ".image" makes an empty picture to print into, ".model" an empty node for code to fill, and no
// file a placeholder the game registers an object under.
#pragma once

#include "media/MediaTable.h"

#include <span>

namespace wyndale {

std::span<const tavn::MediaEntry> GameMediaTable();

}  // namespace wyndale
