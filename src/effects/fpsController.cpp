/*
 * Caps the frame rate once, then rewrites a counter text each frame.
 */
#include "effects/fpsController.hpp"

#include <cmath>
#include <string>

#include "platform/Time.hpp"

namespace laneshift {

void fpsController::onCreate() { time().setTargetFrameRate(45); }

void fpsController::onFrame() {
    const double seconds = time().unscaledDeltaSeconds();
    if (!fpsCount || seconds <= 0) return;
    // Truncates, not rounds: 0.015 s gives 66.7, shown as 66.
    fpsCount->text = "FPS: " + std::to_string(static_cast<long long>(std::trunc(1.0 / seconds)));
}

}  // namespace laneshift
