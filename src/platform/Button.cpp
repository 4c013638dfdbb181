/*
 * Resolves a button's method name once, in onBuilt, into a binding that click later invokes. Hit
 * tests and the centre use the UiRect cached in that same step, so centre must not be called
 * before it.
 */
#include "platform/Button.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

namespace {

std::string argumentText(ArgKind kind) {
    switch (kind) {
        case ArgKind::Int:
            return "an integer argument";
        case ArgKind::Bool:
            return "a true or false argument";
        case ArgKind::None:
            break;
    }
    return "no argument";
}

}  // namespace

std::optional<FieldProblem> Button::onBuilt() {
    rect_ = object().get<UiRect>();
    if (!rect_) return FieldProblem{"", "a UiRect on the button's object"};
    if (!target) return FieldProblem{"target", "the object holding the method, not null"};
    for (const auto& c : target->components()) {
        // The first component with a method of this name decides: if its argument kind differs the
        // build fails, and later components are not tried.
        const MethodInfo* found = c->info().method(method);
        if (!found) continue;
        if (found->arg != argument.kind)
            return FieldProblem{"argument",
                                argumentText(found->arg) + " for " + c->info().name + "." + method};
        binding_ = {c->handle(), found, argument.value};
        return std::nullopt;
    }
    return FieldProblem{
        "method", "a method of a component of " + target->path() + ", not \"" + method + "\""};
}

bool Button::accepts(Vec2 point) const {
    return interactable && rect_ && object().activeInHierarchy() && rect_->rect().contains(point);
}

Vec2 Button::centre() const {
    const Rect rect = rect_->rect();
    return (rect.min + rect.max) * 0.5f;
}

void Button::click() { binding_.invoke(engine()); }

// Checks the same conditions as accepts except for the point and rectangle. True means that click
// was called, not that the bound method ran.
bool pressButton(Object& object) {
    auto* button = object.get<Button>();
    if (!button || !button->interactable || !object.activeInHierarchy()) return false;
    button->click();
    return true;
}

}  // namespace laneshift
