#pragma once

#include <filesystem>

namespace laneshift {

// The folder holding scenes/, assets/ and settings.json: $LANESHIFT_DATA_DIR when set, otherwise
// the source tree the binary was built from.
std::filesystem::path dataFolder();

// The scene catalogue the game uses unless told otherwise: scenes/catalogue.json.
std::filesystem::path catalogueFile();

}  // namespace laneshift
