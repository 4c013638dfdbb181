#pragma once

#include <optional>
#include <string>

#include "app/InputEvent.hpp"

namespace laneshift {

class Engine;
class Object;

// Applies input events in the input phase of the frame: pointer and key changes go to the input
// state the frame takes next, the rest act on the scene at once, as a player or an editor would.
class EventApplier {
public:
    explicit EventApplier(Engine& engine) : engine_(engine) {}

    // Applies the event; the reason when it was skipped (what it names is not in the scene).
    std::optional<std::string> apply(const InputEvent& event);

private:
    using Outcome = std::optional<std::string>;

    Outcome on(const input::Pointer& pointer);
    Outcome on(const input::KeyRelease& key);
    Outcome on(const input::Press& press);
    Outcome on(const input::Call& call);
    Outcome on(const input::Axis& axis);
    Outcome on(const input::Move& move);
    Outcome on(const input::Copy& copy);
    Outcome on(const input::Set& set);
    Outcome on(const input::Quit& quit);

    // The live object at a path, or the first by that name when it holds no '/'.
    Object* find(const std::string& object) const;

    Engine& engine_;
};

}  // namespace laneshift
