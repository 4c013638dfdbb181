#include "track/ObstacleMover.hpp"

#include "game/Labels.hpp"
#include "platform/Log.hpp"
#include "platform/Object.hpp"
#include "platform/Time.hpp"
#include "track/FrameRate.hpp"
#include "track/Names.hpp"

namespace laneshift {

void ObstacleMover::onFrame() {
    // A step per frame, not per second: the track's pace follows the frame rate.
    if (time().scale() == 1.0f) object().translate(axis_ * (speed_ / 4));
    if (passed()) object().setActive(false);
}

bool ObstacleMover::passedByName() const {
    const std::string& name = object().name();
    const float z = object().position().z;
    if (contains(name, labels::kPlatform)) return z <= -15;
    if (contains(name, labels::kSea)) return z <= -35;
    return z <= -8;
}

void ObstacleMover::checkSpeed() {
    const int rate = frameRate(time().unscaledDeltaTime());
    if (once) return;
    speed_ = rate > 30 ? 1.0f : 2.0f;
    once = true;
}

Routine ObstacleMover::incrSpeed() {
    log(formatNumber(speed_));
    if (speed_ < 1.9f) speed_ += 0.04f;
    co_await wait(4);
}

}  // namespace laneshift
