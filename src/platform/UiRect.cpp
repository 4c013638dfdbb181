/*
 * Resolves a UI rectangle by recursion up the object tree, starting from the screen when no
 * ancestor has a UiRect.
 */
#include "platform/UiRect.hpp"

#include "platform/Object.hpp"

namespace laneshift {

Rect UiRect::rect() const {
    Rect parent{{0, 0}, {kScreenWidth, kScreenHeight}};
    for (const Object* above = object().parent(); above; above = above->parent()) {
        if (const auto* ui = above->get<UiRect>()) {
            // This call already covers every higher ancestor, so the walk stops.
            parent = ui->rect();
            break;
        }
    }
    const Vec2 size = parent.size();
    return {parent.min + size * anchorMin + offsetMin, parent.min + size * anchorMax + offsetMax};
}

}  // namespace laneshift
