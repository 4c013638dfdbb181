// The window's frame clock on a simulated machine: the target rate on any display, vsync only
// where it divides the target, and stalls cut to 0.1 s.
#include <gtest/gtest.h>

#include <cmath>

#include "app/FrameClock.hpp"

namespace laneshift {
namespace {

// A display refreshing at `refresh` Hz; presenting waits for the swap interval's refreshes.
class SimulatedMachine final : public FrameMachine {
public:
    SimulatedMachine(int refresh, bool honoursInterval = true)
        : refresh_(refresh), honoursInterval_(honoursInterval) {}

    double now() override { return time_; }
    void sleepUntil(double time) override { time_ = std::max(time_, time); }
    int refreshRate() override { return refresh_; }
    bool setSwapInterval(int interval) override {
        interval_ = interval;
        return true;
    }

    // The game's work for a frame, then the present.
    void work(double seconds) { time_ += seconds; }
    void present() {
        if (!honoursInterval_ || interval_ == 0 || refresh_ == 0) return;
        const double period = static_cast<double>(interval_) / refresh_;
        time_ = (std::floor(time_ / period + 1e-9) + 1) * period;
    }

private:
    double time_ = 100.0;
    int refresh_;
    bool honoursInterval_;
    int interval_ = 0;
};

struct Played {
    int frames = 0;
    double gameSeconds = 0;
};

// Plays frames for one simulated second, each taking `work` seconds before it is presented.
Played playOneSecond(SimulatedMachine& machine, FrameClock& clock, int target,
                     double work = 0.002) {
    Played run;
    const double end = machine.now() + 1.0;
    while (machine.now() < end - 1e-9) {
        run.gameSeconds += clock.next(target);
        ++run.frames;
        machine.work(work);
        machine.present();
    }
    return run;
}

TEST(FrameClock, RunsTheTargetRateOnAnyDisplay) {
    struct Case {
        int refresh;
        int target;
        int interval;  // what the clock should pace with
    };
    const Case cases[] = {
        {144, 45, 0},                             // 144 is no multiple of 45: a precise sleep
        {144, 60, 0}, {60, 60, 1}, {120, 60, 2},  // vsync every second refresh
        {90, 45, 2},  {0, 60, 0},                 // refresh rate unknown
    };
    for (const Case& c : cases) {
        SimulatedMachine machine(c.refresh);
        FrameClock clock(machine);
        playOneSecond(machine, clock, c.target);  // settle
        const Played run = playOneSecond(machine, clock, c.target);
        EXPECT_NEAR(run.frames, c.target, 1) << c.refresh << " Hz, target " << c.target;
        EXPECT_NEAR(run.gameSeconds, 1.0, 0.03) << c.refresh << " Hz, target " << c.target;
        EXPECT_EQ(clock.swapInterval(), c.interval) << c.refresh << " Hz, target " << c.target;
    }
}

TEST(FrameClock, FollowsATargetChangedWhilePlaying) {
    SimulatedMachine machine(60);
    FrameClock clock(machine);
    playOneSecond(machine, clock, 60);
    EXPECT_EQ(clock.swapInterval(), 1);
    playOneSecond(machine, clock, 45);
    EXPECT_NEAR(playOneSecond(machine, clock, 45).frames, 45, 1);
    EXPECT_EQ(clock.swapInterval(), 0);
}

TEST(FrameClock, ADisplayThatNeverWaitsFallsBackToSleeping) {
    SimulatedMachine machine(60, false);
    FrameClock clock(machine);
    playOneSecond(machine, clock, 60);
    EXPECT_NEAR(playOneSecond(machine, clock, 60).frames, 60, 1);
    EXPECT_EQ(clock.swapInterval(), 0);
}

TEST(FrameClock, AStallCountsAsATenthOfASecond) {
    SimulatedMachine machine(0);
    FrameClock clock(machine);
    EXPECT_DOUBLE_EQ(clock.next(60), 1.0 / 60);
    machine.work(0.75);
    EXPECT_DOUBLE_EQ(clock.next(60), FrameClock::kLongestFrame);
    // The schedule starts afresh: no burst of short frames to catch up.
    EXPECT_NEAR(clock.next(60), 1.0 / 60, 1e-9);
    EXPECT_NEAR(clock.next(60), 1.0 / 60, 1e-9);
}

}  // namespace
}  // namespace laneshift
