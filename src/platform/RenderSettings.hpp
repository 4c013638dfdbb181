#pragma once

#include "platform/FieldCodec.hpp"
#include "platform/Handle.hpp"
#include "platform/Types.hpp"

namespace laneshift {

class Engine;
class Light;
class Material;
class SectionReader;

// How a scene is lit and what surrounds it: the sun, the fog and the sky. Owned by the scene;
// behaviours may change any of it while the scene runs.
class RenderSettings {
public:
    explicit RenderSettings(Engine& engine) : engine_(&engine) {}

    // Reads a "render" section: {"sun": path, "fog": bool, "fogDensity": number, "fogColor":
    // colour, "sky": material name}; a mistake throws SceneError at its JSON path.
    void load(const Json& section, SectionReader& reader);

    // The light that stands for the sun, or nullptr when none is set or it was destroyed.
    Light* sun() const;
    void setSun(Light* light);

    bool fog = false;
    float fogDensity = 0.01f;  // exponential fog, per world unit
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    Material* sky = nullptr;  // null: the camera's background colour

private:
    Engine* engine_;
    Handle sun_;  // the sun's object may be destroyed while the scene runs
};

}  // namespace laneshift
