/*
 * Turns a sideways drag into a call of one of two methods. onBuilt looks both up by name once, so
 * a swipe only picks a binding and invokes it.
 */
#include "platform/SwipeArea.hpp"

#include <cmath>

#include "platform/Engine.hpp"

namespace laneshift {

namespace {

// The first component with an argument-free method of that name wins; a component whose method
// takes an argument is passed over.
std::optional<MethodBinding> bindMethod(const Object& target, const std::string& method) {
    for (const auto& c : target.components())
        if (const MethodInfo* found = c->info().method(method);
            found && found->arg == ArgKind::None)
            return MethodBinding{c->handle(), found, 0};
    return std::nullopt;
}

}  // namespace

std::optional<FieldProblem> SwipeArea::onBuilt() {
    rect_ = object().get<UiRect>();
    if (!rect_) return FieldProblem{"", "a UiRect on the swipe area's object"};
    if (!target) return FieldProblem{"target", "the object holding the methods, not null"};
    const auto left = bindMethod(*target, swipeLeft);
    if (!left)
        return FieldProblem{"swipeLeft", "a method of a component of " + target->path() +
                                             " taking no argument, not \"" + swipeLeft + "\""};
    const auto right = bindMethod(*target, swipeRight);
    if (!right)
        return FieldProblem{"swipeRight", "a method of a component of " + target->path() +
                                              " taking no argument, not \"" + swipeRight + "\""};
    // Stored only once both are found, so a failed build never leaves one side bound.
    left_ = *left;
    right_ = *right;
    return std::nullopt;
}

bool SwipeArea::accepts(Vec2 point) const {
    return rect_ && object().activeInHierarchy() && rect_->rect().contains(point);
}

void SwipeArea::swipe(Vec2 from, Vec2 to) {
    const Vec2 moved = to - from;
    // A diagonal tie calls nothing: (-100, 40) calls left_, while (100, 100) and (79, 0) are
    // ignored.
    if (std::abs(moved.x) < kDistance || std::abs(moved.x) <= std::abs(moved.y)) return;
    (moved.x < 0 ? left_ : right_).invoke(engine());
}

}  // namespace laneshift
