#pragma once

#include <optional>
#include <vector>

#include "platform/FieldCodec.hpp"
#include "platform/Handle.hpp"
#include "platform/Input.hpp"

namespace laneshift {

class Scene;
struct SourcePlace;

// What a scene's key bindings answer: a key released, or the window losing its focus.
enum class BoundInput { Escape, P, FocusLost };

// The buttons a scene presses from the keyboard and the window ("keyBindings": {"Escape":
// [button paths], "P": [...], "FocusLost": [...]}). An input presses the first of its buttons
// that a tap at the button's own centre would reach, and only while the game runs at time scale
// 1: what a paused or ended game shows is left to the pointer.
class KeyBindings {
public:
    // Resolves the paths of `json` in `scene`; throws SceneError naming `place` for a mistake.
    static KeyBindings read(const Json& json, const SourcePlace& place, Scene& scene);

    // The input phase, after the pointer was routed.
    void press(Input& input, Scene& scene) const;

private:
    struct Binding {
        BoundInput input;
        std::vector<Handle> buttons;  // in the order written
    };
    static bool happened(BoundInput bound, const Input& input);

    std::vector<Binding> bindings_;
};

}  // namespace laneshift
