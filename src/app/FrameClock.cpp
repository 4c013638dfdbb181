#include "app/FrameClock.hpp"

#include <algorithm>

namespace laneshift {

void FrameClock::choosePacing(int targetRate) {
    target_ = targetRate;
    const int refresh = machine_->refreshRate();
    interval_ = refresh > 0 && refresh % targetRate == 0 ? refresh / targetRate : 0;
    if (!machine_->setSwapInterval(interval_)) interval_ = 0;
    if (interval_ == 0) machine_->setSwapInterval(0);
}

double FrameClock::next(int targetRate) {
    targetRate = std::max(targetRate, 1);
    if (targetRate != target_) choosePacing(targetRate);
    const double period = 1.0 / targetRate;
    if (!started_) {
        started_ = true;
        frameStart_ = deadline_ = machine_->now();
        return period;
    }
    if (interval_ == 0) {
        deadline_ += period;
        // Far behind (a stall): start the schedule afresh instead of racing to catch up.
        if (machine_->now() > deadline_ + period) deadline_ = machine_->now();
        machine_->sleepUntil(deadline_);
    }
    const double now = machine_->now();
    const double seconds = now - frameStart_;
    frameStart_ = now;
    if (interval_ != 0) {
        deadline_ = now;
        // Some displays accept a swap interval and never wait: then the sleep paces.
        shortFrames_ = seconds < 0.75 * period ? shortFrames_ + 1 : 0;
        if (shortFrames_ >= 3) {
            interval_ = 0;
            machine_->setSwapInterval(0);
        }
    }
    return std::clamp(seconds, 0.0, kLongestFrame);
}

}  // namespace laneshift
