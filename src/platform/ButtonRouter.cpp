#include "platform/ButtonRouter.hpp"

#include "platform/Button.hpp"
#include "platform/Engine.hpp"

namespace laneshift {

void ButtonRouter::route(Input& input, Scene& scene) {
    // The release comes first: a new press in the same frame starts a new gesture.
    if (input.claimedReleased()) {
        auto* button = static_cast<Button*>(scene.engine().component(pressed_));
        pressed_ = {};
        if (button && button->accepts(input.pointerPosition())) button->click();
    }
    if (!input.pointerPressed()) return;
    if (Button* hit = topmostAt(scene, input.pointerPosition())) {
        input.claimPress();
        pressed_ = hit->handle();
    }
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
