#pragma once

#include <limits>

namespace laneshift {

// Frames a second as 1 over the unscaled frame time, truncated. A zero frame time counts as the
// lowest rate there is (so it reads as slow), where the plain division would be undefined.
inline int frameRate(float unscaledDeltaTime) {
    if (unscaledDeltaTime <= 0) return std::numeric_limits<int>::min();
    return static_cast<int>(1.0f / unscaledDeltaTime);
}

}  // namespace laneshift
