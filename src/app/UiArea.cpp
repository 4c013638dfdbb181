#include "app/UiArea.hpp"

#include <algorithm>

#include "platform/UiRect.hpp"

namespace laneshift {

UiArea UiArea::in(glm::ivec2 target) {
    const glm::ivec2 window = glm::max(target, glm::ivec2(1, 1));
    // 9:16 exactly where it fits, the nearer whole pixel otherwise.
    const int width = std::min(window.x, (window.y * 9 + 8) / 16);
    const int height = std::min(window.y, (window.x * 16 + 4) / 9);
    return {(window - glm::ivec2(width, height)) / 2, {width, height}};
}

Vec2 UiArea::toReference(Vec2 point, glm::ivec2 target) {
    const UiArea area = in(target);
    const Vec2 size(area.size);
    // The area's top edge in window coordinates, which run down from the top.
    const float top = static_cast<float>(std::max(target.y, 1) - area.origin.y - area.size.y);
    return {(point.x - static_cast<float>(area.origin.x)) / size.x * kScreenWidth,
            (1.0f - (point.y - top) / size.y) * kScreenHeight};
}

}  // namespace laneshift
