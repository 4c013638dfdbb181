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

// The game's rotations take their sines and cosines through these, in double rounded to float:
// the C libraries' float functions differ in their last bit (glibc natively, musl in the browser
// build), and the report must be the same on both; rounded doubles part only on the rarest ties.

// A turn of `radians` about the unit `axis` (glm::angleAxis).
Quat turnAbout(float radians, Vec3 axis);

// Euler angles in degrees, applied z, then x, then y (the scene files' convention).
Quat eulerDegrees(Vec3 degrees);

// The rotation a fraction `t` of the way from `a` to `b` at a steady angular speed, the shorter
// way (glm::slerp).
Quat slerpRotation(Quat a, Quat b, float t);

// The rotation a fraction `t` of the way from `a` to `b`: the quaternions blended component by
// component along the shorter way (q and -q are one rotation), then normalised.
Quat lerpRotation(Quat a, Quat b, float t);

}  // namespace laneshift
