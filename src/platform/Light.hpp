#pragma once

#include "platform/Component.hpp"
#include "platform/EnumNames.hpp"
#include "platform/Types.hpp"

namespace laneshift {

enum class LightType { Directional, Point };

template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::string_view, 2> names{"directional", "point"};
};

// A light at its object's pose; a directional light shines along the object's forward axis.
class Light final : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float shadowStrength = 1.0f;  // 0: no shadows, 1: full shadows
    FIELDS(Light, type, color, intensity, shadowStrength)
    ENGINE_COMPONENT
};

}  // namespace laneshift
