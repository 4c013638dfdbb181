#pragma once

#include "platform/Handle.hpp"
#include "platform/Types.hpp"

namespace laneshift {

class Button;
class Input;
class Scene;

// Routes the pointer to the UI: a press that lands on an active, interactable button belongs to
// it (behaviours see neither the press nor its release, also when it is dragged), and the button
// fires when the release comes inside it and the pointer never went a tap's slop away from where
// it pressed. A button reached by a press has been shown since before the frame took that press
// (an object shown during a frame joins the buttons at the next one). Overlapping buttons: the
// last in scene order is on top. A press on no button that begins in a swipe area makes its
// release a swipe across that area too.
class ButtonRouter {
public:
    // How far, in reference pixels, a tap may move and still be a tap.
    static constexpr float kTapSlop = 30;

    // The input phase, after the input state took this frame's events.
    void route(Input& input, Scene& scene);
    // Fires `button` as a tap at its centre would: when it is the topmost button there. True
    // when it fired.
    static bool tap(Button& button, const Scene& scene);

private:
    static Button* topmostAt(const Scene& scene, Vec2 point);
    bool withinSlop(Vec2 point) const;

    Handle pressed_;  // the button holding the press; stale once it is destroyed or dragged off
    Vec2 pressedAt_{0, 0};
    Handle swipeArea_;  // the swipe area a press on no button began in
    Vec2 swipeFrom_{0, 0};
};

}  // namespace laneshift
