// The kit's artwork: every model and picture of the game's main media archive, made from code
// (cairo drawings, the kit's model writers and seeded noise) and written into one folder, from
// which the archive is packed.
#pragma once

#include <filesystem>

namespace wyndale::mediakit {

// Writes every model and picture into the folder (which must exist); false when any file could
// not be made or written.
bool MakeArtwork(const std::filesystem::path& dataStage);

}  // namespace wyndale::mediakit
