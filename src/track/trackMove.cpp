#include "track/trackMove.hpp"

#include "platform/Time.hpp"
#include "track/FrameRate.hpp"

namespace laneshift {

void trackMove::step() {
    stepTowards(static_cast<float>(instPos), speed * 0.2f);
    // After the move, so a new step takes effect from the next frame.
    checkFrameRate();
}

void trackMove::checkFrameRate() {
    if (once) return;
    if (frameRate(time().unscaledDeltaTime()) > 30) {
        once = true;
        speed = 1;
    } else {
        speed = 2;
    }
}

}  // namespace laneshift
