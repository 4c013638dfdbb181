#pragma once

#include <filesystem>

namespace laneshift {

// Prints the catalogue `catalogueFile` as JSON: each index with its file and the behaviour
// classes the file holds, in the order they first appear. Throws AppError for a missing or broken
// file.
void listScenes(const std::filesystem::path& catalogueFile);

}  // namespace laneshift
