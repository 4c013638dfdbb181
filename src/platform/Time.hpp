#pragma once

#include <cstdint>

namespace laneshift {

// Comparisons of times given in seconds use this tolerance, never raw equality.
inline constexpr double kTimeTolerance = 1e-9;
// The fixed physics step, in seconds of game time.
inline constexpr double kFixedStep = 0.02;

// The game's clocks. Game time is scaled and stands still at scale 0; unscaled time always runs.
// Clocks count integer ticks of 1/3,600,000 s, which hold 1/60, 1/45, 1/144 and the physics step
// exactly, so an hour of frames never drifts off a frame boundary.
class Time {
public:
    static constexpr std::int64_t kTicksPerSecond = 3'600'000;

    // The global time scale: 1 while a run goes on, 0 while paused.
    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

    // This frame's duration, scaled and unscaled, in seconds.
    float deltaTime() const { return static_cast<float>(seconds(gameDelta_)); }
    float unscaledDeltaTime() const { return static_cast<float>(seconds(unscaledDelta_)); }
    // The unscaled frame time in double, exact for whole frame rates (1 / it gives 45, not 44.99).
    double unscaledDeltaSeconds() const { return seconds(unscaledDelta_); }
    // Seconds of game time (scaled) and of unscaled time since the process started.
    double gameTime() const { return seconds(gameTicks_); }
    double unscaledTime() const { return seconds(unscaledTicks_); }
    // Frames begun since the process started; the first frame is frame 0.
    std::int64_t frame() const { return frame_; }

    // The application's target frame rate (frames a second).
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int rate) { targetFrameRate_ = rate; }

    // Starts a frame lasting `unscaledSeconds`: the clocks advance at its start.
    void beginFrame(double unscaledSeconds);

    // Whether game time holds another fixed step beyond those already taken.
    bool physicsStepDue() const { return (physicsSteps_ + 1) * kStepTicks <= gameTicks_; }
    void completePhysicsStep() { ++physicsSteps_; }

private:
    static constexpr std::int64_t kStepTicks = 72'000;  // kFixedStep in ticks
    static double seconds(std::int64_t ticks) {
        return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
    }

    float scale_ = 1.0f;
    std::int64_t unscaledDelta_ = 0;
    std::int64_t gameDelta_ = 0;
    std::int64_t unscaledTicks_ = 0;
    std::int64_t gameTicks_ = 0;
    std::int64_t physicsSteps_ = 0;
    std::int64_t frame_ = -1;
    int targetFrameRate_ = 60;
};

}  // namespace laneshift
