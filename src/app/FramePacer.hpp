#pragma once

#include <optional>

namespace laneshift {

// Paces the browser's animation frames at the application's target frame rate, as FrameClock
// paces the window's: the browser calls at the display's refresh rate, which the game must not
// follow (it moves a fixed step per frame), so a call plays a frame only when the frame is due.
// Frames fall due one period apart on a schedule, so a 144 Hz display still plays 60 a second
// at a target of 60; a stall restarts the schedule and counts as at most 0.1 s.
class FramePacer {
public:
    // Call on every animation frame with its time in seconds: the seconds of unscaled time the
    // frame to play lasts (1 / target for the first), or nothing when no frame is due yet.
    std::optional<double> next(double now, int targetRate);

private:
    bool started_ = false;
    double due_ = 0;  // when the next frame falls due
    double lastPlayed_ = 0;
};

}  // namespace laneshift
