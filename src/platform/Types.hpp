#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace laneshift {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
// A colour with float channels from 0 to 1.
using Color = glm::vec4;

// A colour with 8-bit channels, as UI images use it.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

// a + b, held at the 32-bit bounds rather than wrapping: a balance never turns negative.
std::int32_t saturatingAdd(std::int32_t a, std::int64_t b);

// Euler angles in degrees, applied z, then x, then y (the scene files' convention).
Quat eulerDegrees(Vec3 degrees);

// The rotation a fraction `t` of the way from `a` to `b`: the quaternions blended component by
// component along the shorter way (q and -q are one rotation), then normalised.
Quat lerpRotation(Quat a, Quat b, float t);

}  // namespace laneshift
