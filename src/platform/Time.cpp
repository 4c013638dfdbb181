/*
 * Advances both clocks in whole ticks, once per frame.
 */
#include "platform/Time.hpp"

#include <cmath>

namespace laneshift {

void Time::beginFrame(double unscaledSeconds) {
    ++frame_;
    unscaledDelta_ = std::llround(unscaledSeconds * static_cast<double>(kTicksPerSecond));
    // Scales the rounded ticks: 1/60 s is 60,000, giving 30,000 at scale 0.5.
    gameDelta_ = std::llround(static_cast<double>(unscaledDelta_) * static_cast<double>(scale_));
    unscaledTicks_ += unscaledDelta_;
    gameTicks_ += gameDelta_;
}

}  // namespace laneshift
