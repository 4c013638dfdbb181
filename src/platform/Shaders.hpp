#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Types.hpp"

namespace laneshift {

// A shader the renderer knows: its name and its properties with their default values.
struct ShaderInfo {
    std::string name;
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, float>> numbers;

    bool hasColor(std::string_view property) const;
    bool hasNumber(std::string_view property) const;
    // "color, metallic, smoothness", for messages.
    std::string propertyList() const;
};

// The registry of known shaders, looked up by name.
class Shaders {
public:
    // The shader called `name`, or nullptr.
    static const ShaderInfo* find(std::string_view name);
    // What stands in for an unknown shader: "standard".
    static const ShaderInfo& fallback();
    // "\"standard\", \"unlit\", ...", for messages.
    static std::string nameList();
};

}  // namespace laneshift
