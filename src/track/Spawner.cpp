/*
 * Writes one warning, ending for example in "coins[3]: no template to copy; coinInst stops"; the
 * calling routine has to stop itself.
 */
#include "track/Spawner.hpp"

namespace laneshift {

void warnNoTemplate(const Component& spawner, const std::string& field, std::string_view routine) {
    spawner.engine().log().warn("track", spawner.object().path() + " " + spawner.info().name + "." +
                                             field + ": no template to copy; " +
                                             std::string(routine) + " stops");
}

}  // namespace laneshift
