#pragma once

#include "platform/Handle.hpp"
#include "platform/Types.hpp"

namespace laneshift {

class Button;
class Input;
class Scene;

// Routes the pointer to the UI: a press that lands on an active, interactable button belongs to
// it (behaviours see neither the press nor its release), and the button fires when the release
// comes inside it. Overlapping buttons: the last in scene order is on top.
class ButtonRouter {
public:
    // The input phase, after the input state took this frame's events.
    void route(Input& input, Scene& scene);

private:
    static Button* topmostAt(const Scene& scene, Vec2 point);

    Handle pressed_;  // the button holding the press; stale once it is destroyed
};

}  // namespace laneshift
