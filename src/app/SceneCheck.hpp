#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace laneshift {

// Parses and builds every scene file of `catalogue`, or the given files, in a scratch engine
// without running a hook, and checks what the loader cannot see alone. Prints one line per file
// (ok or the error); the exit status is non-zero when any failed.
int checkScenes(const std::vector<std::string>& files, const std::filesystem::path& catalogue);

}  // namespace laneshift
