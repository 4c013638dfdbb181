/*
 * Decides, when something enters a coin's trigger, whether that object, the coin or neither is
 * destroyed; a platform piece is spared and costs the coin instead.
 */
#include "track/CleanCoin.hpp"

#include "game/Labels.hpp"
#include "game/Maps.hpp"
#include "platform/Engine.hpp"
#include "track/Names.hpp"

namespace laneshift {

void CleanCoin::onTriggerEnter(Object& other) {
    const int scene = engine().scenes().index();
    const bool platform = contains(other.name(), labels::kPlatform);
    const bool keeps = rules::isRoof(scene) || rules::isIslands(scene);
    if (other.name() != labels::kCubeName && !platform && !keeps) other.destroy();
    if (platform) object().destroy();
}

}  // namespace laneshift
