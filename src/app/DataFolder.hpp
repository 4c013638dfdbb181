#pragma once

#include <filesystem>
#include <string>

namespace laneshift {

// The folder holding scenes/, assets/ and settings.json: $LANESHIFT_DATA_DIR when set, otherwise
// the source tree the binary was built from.
std::filesystem::path dataFolder();

// The scene catalogue the game uses unless told otherwise: scenes/catalogue.json.
std::filesystem::path catalogueFile();
// The catalogue `given` on the command line (--catalogue), or that one when none was.
std::filesystem::path catalogueFile(const std::string& given);

}  // namespace laneshift
