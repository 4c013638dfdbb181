#include "app/FramePacer.hpp"

#include <algorithm>

#include "app/FrameClock.hpp"

namespace laneshift {

namespace {

// A call this close before the due time plays: displays deliver their frames with jitter.
constexpr double kEarly = 0.25;

}  // namespace

std::optional<double> FramePacer::next(double now, int targetRate) {
    const double period = 1.0 / std::max(targetRate, 1);
    if (!started_) {
        started_ = true;
        lastPlayed_ = now;
        due_ = now + period;
        return period;
    }
    if (now < due_ - kEarly * period) return std::nullopt;
    due_ += period;
    // Far behind (a stall or a hidden tab): start the schedule afresh instead of racing.
    if (now > due_) due_ = now + period;
    const double seconds = now - lastPlayed_;
    lastPlayed_ = now;
    return std::clamp(seconds, 0.0, FrameClock::kLongestFrame);
}

}  // namespace laneshift
