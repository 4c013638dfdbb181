#pragma once

#include <optional>
#include <string>

#include "platform/Component.hpp"
#include "platform/MethodBinding.hpp"
#include "platform/UiRect.hpp"

namespace laneshift {

// A UI element that answers a sideways swipe across it: a press that began inside it, on no
// button, and a release far enough to the left or the right (more sideways than up or down)
// calls a method of a component; the press and release still reach the behaviours.
class SwipeArea final : public Component {
public:
    // How far, in reference pixels, a swipe must go sideways.
    static constexpr float kDistance = 80;

    Object* target = nullptr;  // the object holding the component; read at build
    std::string swipeLeft;     // called for a swipe toward the left
    std::string swipeRight;    // called for a swipe toward the right
    FIELDS(SwipeArea, target, swipeLeft, swipeRight)
    ENGINE_COMPONENT

    // Binds both methods; a missing method, one that takes an argument, or a missing UiRect is
    // a mistake.
    std::optional<FieldProblem> onBuilt() override;

    // Whether a press at `point` lands in it.
    bool accepts(Vec2 point) const;
    // A swipe from `from` to `to`: calls the method of its way, or nothing.
    void swipe(Vec2 from, Vec2 to);

private:
    const UiRect* rect_ = nullptr;
    MethodBinding left_, right_;
};

}  // namespace laneshift
