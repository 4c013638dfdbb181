/*
 * Turns one frame of pointer state into at most one button click and one swipe, keeping an
 * unfinished gesture as handles between frames. route settles the old gesture before it looks at a
 * new press, because both use pressed_ and swipeArea_. topmostAt picks the button for route and
 * for tap.
 */
#include "platform/ButtonRouter.hpp"

#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/SwipeArea.hpp"

namespace laneshift {

void ButtonRouter::route(Input& input, Scene& scene) {
    // The release comes first: a new press in the same frame starts a new gesture.
    if (input.claimedReleased()) {
        auto* button = static_cast<Button*>(scene.engine().component(pressed_));
        // Cleared whether or not the click goes through, so one press cannot click twice.
        pressed_ = {};
        if (button && withinSlop(input.pointerPosition()) &&
            button->accepts(input.pointerPosition()))
            button->click();
    } else if (input.pointerHeld() && !withinSlop(input.pointerPosition())) {
        // A drag that began on a button: no click, and still no swipe for the behaviours.
        pressed_ = {};
    }
    if (input.pointerReleased()) {
        if (auto* area = static_cast<SwipeArea*>(scene.engine().component(swipeArea_)))
            area->swipe(swipeFrom_, input.pointerPosition());
        swipeArea_ = {};
    }
    if (!input.pointerPressed()) return;
    if (Button* hit = topmostAt(scene, input.pointerPosition())) {
        input.claimPress();
        pressed_ = hit->handle();
        pressedAt_ = input.pointerPosition();
        return;
    }
    swipeArea_ = {};
    swipeFrom_ = input.pointerPosition();
    // There is no early exit: each accepting area replaces the one before, so the last one visited
    // wins.
    scene.active(SwipeArea::classInfo()).forEach([&](Component& c) {
        if (static_cast<SwipeArea&>(c).accepts(swipeFrom_)) swipeArea_ = c.handle();
    });
}

bool ButtonRouter::tap(Button& button, const Scene& scene) {
    const Vec2 centre = button.centre();
    if (topmostAt(scene, centre) != &button) return false;
    button.click();
    return true;
}

bool ButtonRouter::withinSlop(Vec2 point) const {
    const Vec2 moved = point - pressedAt_;
    // Compares squares to avoid a root. The limit itself is outside: a move of (18, 24) gives 324
    // + 576 = 900, which is not below 30 * 30.
    return glm::dot(moved, moved) < kTapSlop * kTapSlop;
}

Button* ButtonRouter::topmostAt(const Scene& scene, Vec2 point) {
    Button* top = nullptr;
    scene.buttons().forEach([&](Component& c) {
        auto& button = static_cast<Button&>(c);
        if (button.accepts(point)) top = &button;
    });
    return top;
}

}  // namespace laneshift
