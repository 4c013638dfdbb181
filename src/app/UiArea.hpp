#pragma once

#include <glm/glm.hpp>

#include "platform/Types.hpp"

namespace laneshift {

// The largest 9:16 area centred in a window or target, where the UI's reference frame is laid
// out; the 3D view fills the whole window. In whole pixels, from the target's bottom-left corner.
struct UiArea {
    glm::ivec2 origin{0, 0};
    glm::ivec2 size{1, 1};

    static UiArea in(glm::ivec2 target);
    // A point in window coordinates (y down from the top of a window of `target` size) as
    // reference pixels with y up; outside the area it lies outside the reference frame.
    static Vec2 toReference(Vec2 point, glm::ivec2 target);
};

}  // namespace laneshift
