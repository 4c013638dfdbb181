#pragma once

namespace laneshift {

// Prints the catalogue as JSON: each index with its file and the behaviour classes the file
// holds, in the order they first appear. Throws AppError for a missing or broken file.
void listScenes();

}  // namespace laneshift
