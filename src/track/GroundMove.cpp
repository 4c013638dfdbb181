/*
 * Derives a step factor from the frame rate, once: 1 above 30 frames a second, otherwise 2.
 */
#include "track/GroundMove.hpp"

#include "platform/Time.hpp"
#include "track/FrameRate.hpp"

namespace laneshift {

void GroundMove::checkSpeed() {
    const int rate = frameRate(time().unscaledDeltaTime());
    if (once) return;
    speed = rate > 30 ? 1 : 2;
    once = true;
}

}  // namespace laneshift
