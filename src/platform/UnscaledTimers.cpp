#include "platform/UnscaledTimers.hpp"

#include "platform/Time.hpp"

namespace laneshift {

void UnscaledTimers::after(double seconds, std::function<void()> action) {
    queue_.push({now_ + seconds, sequence_++, std::move(action)});
}

void UnscaledTimers::run(double now) {
    now_ = now;
    while (!queue_.empty() && queue_.top().due <= now + kTimeTolerance) {
        // Copy out first: the action may add timers.
        auto action = queue_.top().action;
        queue_.pop();
        action();
    }
}

}  // namespace laneshift
