#pragma once

namespace laneshift {

// What the frame clock needs from the machine; tests give it a simulated one.
class FrameMachine {
public:
    virtual ~FrameMachine() = default;
    // Seconds on a steady clock.
    virtual double now() = 0;
    // Returns at `time` on that clock, as precisely as the machine can.
    virtual void sleepUntil(double time) = 0;
    // The display's refresh rate in Hz, 0 when unknown.
    virtual int refreshRate() = 0;
    // Presenting waits for `interval` display refreshes (0: not at all); false when refused.
    virtual bool setSwapInterval(int interval) = 0;
};

// Paces the window's frames at the application's target frame rate on any display, because the
// game moves a fixed step per frame: a fast monitor must not make the run faster. Vsync paces the
// frames where the refresh rate is a whole multiple of the target; otherwise a precise sleep
// does. A stall counts as at most 0.1 s, so it never turns into a jump of many physics steps.
class FrameClock {
public:
    // The longest frame the game is told of, in seconds.
    static constexpr double kLongestFrame = 0.1;

    explicit FrameClock(FrameMachine& machine) : machine_(&machine) {}

    // Call once a frame, after presenting the last one: waits for the frame's start when vsync
    // does not, and returns the seconds of unscaled time the frame lasts (1 / target for the
    // first one).
    double next(int targetRate);
    // The swap interval in use: display refreshes a frame, 0 when the clock sleeps.
    int swapInterval() const { return interval_; }

private:
    void choosePacing(int targetRate);

    FrameMachine* machine_;
    int target_ = 0;
    int interval_ = 0;
    bool started_ = false;
    double frameStart_ = 0;
    double deadline_ = 0;
    int shortFrames_ = 0;  // in a row, under vsync
};

}  // namespace laneshift
