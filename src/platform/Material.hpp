#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Types.hpp"

namespace laneshift {

struct ShaderInfo;

// What a surface is drawn with: a shader name and its named colour (0-1 channels) and number
// properties. Materials belong to their scene's MaterialLibrary.
class Material {
public:
    // A material of `shader` with the shader's default property values.
    Material(std::string name, const ShaderInfo& shader);

    const std::string& name() const { return name_; }
    const std::string& shader() const { return shader_; }

    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> numbers;

    // Sets every colour and number property of `a` and `b` to their blend at `t` (clamped to
    // 0-1); a property only one side has takes that side's value. The shader stays this one's.
    void lerp(const Material& a, const Material& b, float t);

private:
    std::string name_;
    std::string shader_;
};

}  // namespace laneshift
