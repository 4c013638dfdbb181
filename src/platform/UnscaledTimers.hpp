#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace laneshift {

// Timers in unscaled time for the platform's own services (advertisement countdowns, load
// delays), which must run while the game stands at time scale 0. Behaviours never use them.
class UnscaledTimers {
public:
    // Runs `action` once `seconds` of unscaled time have passed, at the start of a frame.
    void after(double seconds, std::function<void()> action);
    // Runs every timer due at unscaled time `now`, in due order.
    void run(double now);
    std::size_t pending() const { return queue_.size(); }

private:
    struct Timer {
        double due;
        std::uint64_t sequence;
        std::function<void()> action;
        bool operator>(const Timer& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> queue_;
    std::uint64_t sequence_ = 0;
    double now_ = 0;
};

}  // namespace laneshift
