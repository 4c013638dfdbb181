/*
 * Locates the data folder and the scene catalogue, whose path is made absolute so that a later
 * change of working directory cannot redirect it.
 */
#include "app/DataFolder.hpp"

#include <cstdlib>

namespace laneshift {

std::filesystem::path dataFolder() {
    const char* fromEnvironment = std::getenv("LANESHIFT_DATA_DIR");
    // A variable set to an empty string counts as unset.
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return LANESHIFT_DATA_DIR;
}

std::filesystem::path catalogueFile() {
    return std::filesystem::absolute(dataFolder() / "scenes" / "catalogue.json");
}

std::filesystem::path catalogueFile(const std::string& given) {
    return given.empty() ? catalogueFile() : std::filesystem::absolute(given);
}

}  // namespace laneshift
