#pragma once

#include "platform/FieldCodec.hpp"

namespace laneshift {

class Component;
class Engine;
class Object;

// Writes the engine's state for the report, generically: behaviours and class-wide values from
// their class tables, the engine's components by type. Floats are the shortest text that reads
// back as the same float.
class ReportWriter final : public FieldWriter {
public:
    explicit ReportWriter(Engine& engine) : engine_(engine) {}

    // Every report key that describes the engine as it stands (the run adds its own).
    Json state();
    // A reference in a field: the object's path, activity and position, and what its UI and
    // sound components show.
    Json object(const Object* object) override;

private:
    Json clock();
    Json statics();
    Json behaviours();
    Json behaviour(const Component& component);
    Json animators();
    Json render();
    Json assets();
    Json playback();
    Json advertising();

    Engine& engine_;
};

}  // namespace laneshift
