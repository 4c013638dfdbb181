#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// A flip-book: shows its frames one at a time, each for 0.1 s of game time.
class AnimateBird : public Component {
public:
    std::vector<Object*> frames;    // the pictures, at least one
    std::int32_t currentFrame = 0;  // steps taken so far
    FIELDS(AnimateBird, frames, currentFrame)

    void onCreate() override;

private:
    Routine flip();
};

}  // namespace laneshift
