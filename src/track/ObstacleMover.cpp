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
    // The name is read again only after a rename.
    if (labelsRead_ != object().labelChanges()) {
        labelsRead_ = object().labelChanges();
        const std::string& name = object().name();
        limit_ = contains(name, labels::kPlatform) ? -15.0f
                 : contains(name, labels::kSea)    ? -35.0f
                                                   : -8.0f;
    }
    return object().position().z <= limit_;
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
