/*
 * Supplies the scroller with the distance at which a passed building reappears, read from the
 * current scene's index on every call.
 */
#include "track/BuildingMove.hpp"

#include "game/Maps.hpp"
#include "platform/Engine.hpp"
#include "track/FrameRate.hpp"

namespace laneshift {

std::optional<float> BuildingMove::gap() const {
    return rules::hasCloseScrollers(engine().scenes().index()) ? 100.0f : 140.0f;
}

void BuildingMove::checkSpeed() {
    const int rate = frameRate(time().unscaledDeltaTime());
    if (once) return;
    speed = rate > 30 ? 1 : 2;
    once = true;
}

}  // namespace laneshift
