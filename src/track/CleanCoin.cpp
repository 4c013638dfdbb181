#include "track/CleanCoin.hpp"

#include "platform/Engine.hpp"
#include "track/Names.hpp"

namespace laneshift {

void CleanCoin::onTriggerEnter(Object& other) {
    const int scene = engine().scenes().index();
    const bool platform = contains(other.name(), "latform");
    if (other.name() != "Player" && !platform && scene != 6 && scene != 12) other.destroy();
    if (platform) object().destroy();
}

}  // namespace laneshift
