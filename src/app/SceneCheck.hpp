#pragma once

#include <string>
#include <vector>

namespace laneshift {

// Parses and builds every catalogued scene file, or the given files, in a scratch engine without
// running a hook, and checks what the loader cannot see alone. Prints one line per file (ok or
// the error); the exit status is non-zero when any failed.
int checkScenes(const std::vector<std::string>& files);

}  // namespace laneshift
