#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "platform/ClassInfo.hpp"
#include "platform/Input.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// What an input event does. Objects are named by path or, without a '/', by name.
namespace input {
struct Pointer {
    bool down;
    Vec2 position;  // virtual screen pixels, origin bottom-left, y up
};
struct KeyRelease {
    Key key;
};
struct Press {
    std::string object;
};
struct Call {
    const ClassInfo* type;
    const MethodInfo* method;
    int argument;  // a boolean as 0 or 1
};
struct Axis {
    std::string name;
    float value;
};
struct Move {
    std::string object;
    Vec3 position;
};
struct Copy {
    std::string object;
    Vec3 position;
};
struct Set {
    std::string object;
    std::optional<std::string> name, tag, layer;
    std::optional<std::string> parent;  // "" for the scene root
};
struct Quit {};
}  // namespace input

using InputAction = std::variant<input::Pointer, input::KeyRelease, input::Press, input::Call,
                                 input::Axis, input::Move, input::Copy, input::Set, input::Quit>;

// One event a run receives, applied in the input phase of its frame.
struct InputEvent {
    std::int64_t frame = 0;
    InputAction action;
    nlohmann::ordered_json json;  // the event as written, which a recording writes back
    int line = 0;                 // its line in the input file
};

}  // namespace laneshift
