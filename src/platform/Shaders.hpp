#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Types.hpp"

namespace laneshift {

// How a shader draws a surface.
enum class ShaderKind { Lit, Unlit, ProceduralSky };

// A material's properties as the renderer draws them. A property its shader does not have
// holds the default of the first shader that declares one.
struct MaterialValues {
    ShaderKind kind = ShaderKind::Lit;
    Color color{};
    float metallic = 0, smoothness = 0;
    float emission = 0;  // the share of `color` that lights itself, whatever the light
    Color outline{};     // a band drawn round the mesh; none while its alpha is 0
    Color skyTint{}, groundColor{};
    float sunSize = 0, atmosphereThickness = 0, exposure = 0;

    // The member that holds the property `name`, or nullptr for a property nothing draws.
    static Color MaterialValues::*colorSlot(std::string_view name);
    static float MaterialValues::*numberSlot(std::string_view name);
};

// A shader the renderer knows: its name and its properties with their default values.
struct ShaderInfo {
    std::string name;
    ShaderKind kind;
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, float>> numbers;
    MaterialValues defaults;  // of a material of this shader

    bool hasColor(std::string_view property) const;
    bool hasNumber(std::string_view property) const;
    // "color, outline, metallic, smoothness, emission", for messages.
    std::string propertyList() const;
};

// The registry of known shaders, looked up by name.
class Shaders {
public:
    // The shader called `name`, or nullptr.
    static const ShaderInfo* find(std::string_view name);
    // What stands in for an unknown shader, and draws a surface with no material: "standard".
    static const ShaderInfo& fallback();
    // "\"standard\", \"unlit\", ...", for messages.
    static std::string nameList();
};

}  // namespace laneshift
