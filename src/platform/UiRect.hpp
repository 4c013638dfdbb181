#pragma once

#include "platform/Component.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// The virtual screen UI is laid out on: portrait reference pixels, origin bottom-left, y up,
// the frame pointer positions use too.
inline constexpr float kScreenWidth = 1080.0f;
inline constexpr float kScreenHeight = 1920.0f;

// A rectangle on the virtual screen, corners in reference pixels.
struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    Vec2 size() const { return max - min; }
    // Edges included, so a press on a shared border lands on the topmost of both.
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

// Places a UI element inside its parent's rectangle: the anchors pick points of the parent
// (0-1 across it), the offsets move the corners from them in reference pixels. The parent is the
// nearest ancestor with a UiRect, or the screen for a UI root. The object's transform plays no
// part. The default fills the parent.
class UiRect final : public Component {
public:
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};
    FIELDS(UiRect, anchorMin, anchorMax, offsetMin, offsetMax)
    ENGINE_COMPONENT

    // The rectangle on the virtual screen, as the parents stand now.
    Rect rect() const;
};

}  // namespace laneshift
