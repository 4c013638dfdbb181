/*
 * Resolves a scene's binding table to button handles once, then presses buttons for the inputs
 * that happened in a frame. Reading is strict: an unknown input, an empty list or a path without a
 * Button throws at its own JSON path. Pressing is lenient: handles are looked up again each time,
 * and a button that is gone or refuses the tap gives way to the next. It reads the frame's flags,
 * so Input::beginFrame has to run first.
 */
#include "platform/KeyBindings.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "platform/Button.hpp"
#include "platform/ButtonRouter.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneDesc.hpp"

namespace laneshift {

namespace {

constexpr std::array<std::pair<std::string_view, BoundInput>, 3> kInputs{{
    {"Escape", BoundInput::Escape},
    {"P", BoundInput::P},
    {"FocusLost", BoundInput::FocusLost},
}};

// The match is exact and case-sensitive; read turns an empty result into an error.
std::optional<BoundInput> inputNamed(std::string_view name) {
    for (const auto& [text, bound] : kInputs)
        if (text == name) return bound;
    return std::nullopt;
}

}  // namespace

KeyBindings KeyBindings::read(const Json& json, const SourcePlace& place, Scene& scene) {
    if (!json.is_object())
        throw SceneError(place, "{\"Escape\": [button paths], \"P\": [...], \"FocusLost\": [...]}");
    KeyBindings out;
    for (const auto& [name, paths] : json.items()) {
        const SourcePlace here{place.file, place.jsonPath + "/" + name};
        const auto bound = inputNamed(name);
        if (!bound) throw SceneError(here, "Escape, P or FocusLost, not \"" + name + "\"");
        if (!paths.is_array() || paths.empty())
            throw SceneError(here, "a list of the paths of the buttons it presses");
        Binding binding{*bound, {}};
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const SourcePlace item{here.file, here.jsonPath + "/" + std::to_string(i)};
            // An entry that is no string becomes null and ends in the same error as an unknown
            // path.
            Object* object =
                paths[i].is_string() ? scene.find(paths[i].get<std::string>()) : nullptr;
            Button* button = object ? object->get<Button>() : nullptr;
            if (!button) throw SceneError(item, "the path of an object with a Button");
            binding.buttons.push_back(button->handle());
        }
        out.bindings_.push_back(std::move(binding));
    }
    return out;
}

bool KeyBindings::happened(BoundInput bound, const Input& input) {
    switch (bound) {
        case BoundInput::Escape:
            return input.keyReleased(Key::Escape);
        case BoundInput::P:
            return input.keyReleased(Key::P);
        case BoundInput::FocusLost:
            return input.focusLost();
    }
    return false;
}

void KeyBindings::press(Input& input, Scene& scene) const {
    // Slowed or sped-up time blocks the bindings as well as a pause does.
    if (scene.engine().time().scale() != 1.0f) return;
    for (const Binding& binding : bindings_) {
        if (!happened(binding.input, input)) continue;
        for (Handle handle : binding.buttons) {
            // The cast holds because read stores only handles of Buttons.
            auto* button = static_cast<Button*>(scene.engine().component(handle));
            // The break leaves this binding's list only, so another input of the same frame still
            // presses its own button.
            if (button && ButtonRouter::tap(*button, scene)) break;
        }
    }
}

}  // namespace laneshift
