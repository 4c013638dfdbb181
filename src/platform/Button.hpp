#pragma once

#include <optional>
#include <string>

#include "platform/Component.hpp"
#include "platform/MethodBinding.hpp"
#include "platform/UiRect.hpp"

namespace laneshift {

// A UI element that calls a public method of a component when tapped: a press that lands on it
// and a release inside its object's UiRect (ButtonRouter has the whole rule).
class Button final : public Component {
public:
    Object* target = nullptr;  // the object holding the component; read at build
    std::string method;        // bound at build to the first component of `target` that has it
    MethodArgument argument;   // must match what the method takes
    bool interactable = true;
    FIELDS(Button, target, method, argument, interactable)
    ENGINE_COMPONENT

    // Binds the method; a missing method, a wrong argument or a missing UiRect is a mistake.
    std::optional<FieldProblem> onBuilt() override;

    // Whether a press or release at `point` (reference pixels) lands on the button: it is
    // active, interactable, and the point is inside its rectangle.
    bool accepts(Vec2 point) const;
    // The middle of its rectangle, in reference pixels.
    Vec2 centre() const;
    // Calls the bound method; nothing when its component is gone.
    void click();

private:
    const UiRect* rect_ = nullptr;
    MethodBinding binding_;
};

// Fires the button on `object` as a press and release inside it would (tests, input scripts);
// false when the object has no active, interactable button.
bool pressButton(Object& object);

}  // namespace laneshift
