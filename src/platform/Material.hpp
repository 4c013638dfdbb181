#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/Shaders.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// What a surface is drawn with: a shader and its named colour (0-1 channels) and number
// properties, resolved into typed values for drawing whenever they change. Materials belong to
// their scene's MaterialLibrary.
class Material {
public:
    using Colors = std::map<std::string, Color, std::less<>>;
    using Numbers = std::map<std::string, float, std::less<>>;

    // A material of `shader` with the shader's default property values.
    Material(std::string name, const ShaderInfo& shader);

    const std::string& name() const { return name_; }
    const std::string& shader() const { return shader_->name; }
    // The properties by name, as declared and interpolated.
    const Colors& colors() const { return colors_; }
    const Numbers& numbers() const { return numbers_; }
    // What the renderer draws with.
    const MaterialValues& values() const { return values_; }

    void setColor(std::string_view property, Color value);
    void setNumber(std::string_view property, float value);
    // Sets every colour and number property of `a` and `b` to their blend at `t` (clamped to
    // 0-1); a property only one side has takes that side's value. The shader stays this one's.
    void lerp(const Material& a, const Material& b, float t);

private:
    void resolve();

    std::string name_;
    const ShaderInfo* shader_;
    Colors colors_;
    Numbers numbers_;
    MaterialValues values_;
};

}  // namespace laneshift
