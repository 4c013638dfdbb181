/*
 * Runs an endless routine that activates one object of a list and deactivates the others.
 */
#include "effects/AnimateBird.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

void AnimateBird::onCreate() { start(flip()); }

Routine AnimateBird::flip() {
    if (frames.empty()) {
        engine().log().warn("effects", object().path() + ": AnimateBird has no frames to show");
        co_return;
    }
    for (;;) {
        // The step count keeps growing and the remainder wraps it: with 3 frames, step 4 shows
        // index 1.
        const std::size_t shown = static_cast<std::size_t>(currentFrame) % frames.size();
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i]) frames[i]->setActive(i == shown);
        currentFrame += 1;
        co_await wait(0.1);
    }
}

}  // namespace laneshift
